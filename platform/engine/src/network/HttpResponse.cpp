/*
 * Keeps the answered request alive for as long as the response itself exists.
 */
#include "engine/network/HttpResponse.h"

#include "engine/network/HttpRequest.h"

namespace engine {

HttpResponse::HttpResponse(HttpRequest* request) : request_(request) { safeRetain(request_); }

HttpResponse::~HttpResponse() { safeRelease(request_); }

}  // namespace engine
