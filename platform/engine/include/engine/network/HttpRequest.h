#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

// One HTTP transfer to be handed to the HttpClient: what to send and whom to tell.
// Set everything before HttpClient::send; the client copies what it transfers at that
// moment, so later changes do not affect a request already sent.
class HttpRequest : public Ref {
public:
    enum class Method { Get, Post, Put, Delete };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    static HttpRequest* create() { return createAutoreleased<HttpRequest>(); }
    bool init() { return true; }
    ~HttpRequest() override;

    void setMethod(Method method) { method_ = method; }
    Method getMethod() const { return method_; }

    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& getUrl() const { return url_; }

    // The bytes are copied; no terminator is needed or sent.
    void setBody(const char* data, std::size_t length);
    const std::vector<char>& getBody() const { return body_; }

    // Whole header lines, "Name: value".
    void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return headers_; }

    // Caller data; the client never reads it.
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& getTag() const { return tag_; }

    // The answer goes to a member function of `target`. The request keeps a reference to
    // the target until the request itself is destroyed, so the target outlives the answer
    // even when nobody else keeps it.
    template <class T>
    void setResponseCallback(T* target, void (T::*handler)(HttpClient*, HttpResponse*)) {
        Callback call;
        if (target && handler) {
            call = [target, handler](HttpClient* client, HttpResponse* response) {
                (target->*handler)(client, response);
            };
        }
        setCallbackAndTarget(std::move(call), target);
    }
    // The answer goes to a function; no target is kept.
    void setResponseCallback(Callback callback) { setCallbackAndTarget(std::move(callback), nullptr); }

    Ref* getTarget() const { return target_; }
    bool hasResponseCallback() const { return static_cast<bool>(callback_); }

    // Called by the client on the main thread; does nothing without a callback.
    void deliver(HttpClient* client, HttpResponse* response) const;

private:
    void setCallbackAndTarget(Callback callback, Ref* target);

    Method method_ = Method::Get;
    std::string url_;
    std::vector<char> body_;
    std::vector<std::string> headers_;
    std::string tag_;
    Callback callback_;
    Ref* target_ = nullptr;
};

}  // namespace engine
