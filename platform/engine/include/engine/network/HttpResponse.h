#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpRequest;

// The outcome of one transfer, handed to the request's callback on the main thread.
// It keeps its request (and so the request's target) alive for as long as it lives.
class HttpResponse : public Ref {
public:
    static constexpr int kNoStatus = -1;

    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getRequest() const { return request_; }

    // True only when the transfer completed and the HTTP status is 200.
    bool isSucceeded() const { return succeeded_; }
    // The HTTP status, or kNoStatus when no answer came back.
    int getStatusCode() const { return statusCode_; }
    // The answer's bytes as received, possibly empty, also for a failure status.
    const std::vector<char>& getBody() const { return body_; }
    std::string getBodyText() const { return std::string(body_.begin(), body_.end()); }
    // Why the transfer failed; empty on success.
    const std::string& getErrorText() const { return errorText_; }
    // The request was dropped from the waiting queue and never sent: a failure with no
    // status and no body.
    bool isDropped() const { return dropped_; }

    void setSucceeded(bool succeeded) { succeeded_ = succeeded; }
    void setStatusCode(int statusCode) { statusCode_ = statusCode; }
    void setBody(std::vector<char> body) { body_ = std::move(body); }
    void setErrorText(std::string errorText) { errorText_ = std::move(errorText); }
    void setDropped(bool dropped) { dropped_ = dropped; }

private:
    HttpRequest* request_;
    bool succeeded_ = false;
    int statusCode_ = kNoStatus;
    std::vector<char> body_;
    std::string errorText_;
    bool dropped_ = false;
};

}  // namespace engine
