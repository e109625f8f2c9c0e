#include "engine/network/HttpRequest.h"

#include "engine/base/RefPtr.h"

namespace engine {

HttpRequest::~HttpRequest() { safeRelease(target_); }

void HttpRequest::setBody(const char* data, std::size_t length) {
    if (!data) length = 0;
    body_.assign(data, data + length);
}

void HttpRequest::setCallbackAndTarget(Callback callback, Ref* target) {
    // Retain first: the new target may be the one already held.
    safeRetain(target);
    safeRelease(target_);
    target_ = target;
    callback_ = std::move(callback);
}

void HttpRequest::deliver(HttpClient* client, HttpResponse* response) const {
    if (!callback_) return;
    // The callback may replace itself or drop the target; both must survive the call.
    RefHolder keepTarget(target_);
    Callback call = callback_;
    call(client, response);
}

}  // namespace engine
