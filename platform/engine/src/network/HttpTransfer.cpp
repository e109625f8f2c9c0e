#include "network/HttpTransfer.h"

#include <curl/curl.h>

#include <cmath>
#include <string>

#include "engine/base/Log.h"

namespace engine {

struct HttpTransfer::Handles {
    Handles() : multi(curl_multi_init()) {}
    ~Handles() {
        if (multi) curl_multi_cleanup(multi);
    }
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;

    CURLM* multi;
};

namespace {

// Longest wait for socket activity; the abort flag is looked at least this often even if
// a wake-up is missed.
constexpr int kPollMilliseconds = 1000;
constexpr long kMaxRedirects = 5;

struct BodySink {
    std::vector<char>* body;
    std::size_t maxBytes;
    bool overflowed = false;
};

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    std::size_t bytes = size * count;
    if (bytes > sink->maxBytes - sink->body->size()) {
        sink->overflowed = true;
        return 0;  // any count other than `bytes` fails the transfer
    }
    sink->body->insert(sink->body->end(), data, data + bytes);
    return bytes;
}

int stopWhenAborted(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// Non-positive means no limit of our own (0 to libcurl).
long toMilliseconds(double seconds) {
    if (!(seconds > 0)) return 0;
    double milliseconds = std::ceil(seconds * 1000);
    if (milliseconds > 2147483647.0) return 2147483647L;
    return static_cast<long>(milliseconds);
}

void setMethodAndBody(CURL* easy, const HttpTransfer::Order& order) {
    // libcurl reads the body from our copy, which outlives the transfer. A POST needs a
    // non-null pointer even for an empty body, or libcurl would read from a callback.
    static const char kEmpty[] = "";
    const char* body = order.body.empty() ? kEmpty : order.body.data();
    auto bodySize = static_cast<curl_off_t>(order.body.size());
    switch (order.method) {
        case HttpRequest::Method::Get:
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        case HttpRequest::Method::Post:
            // libcurl sends a request again when a reused connection dies before any
            // answer; a POST (a purchase, a score) must never reach the server twice, so it
            // always goes out on a connection of its own.
            curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, bodySize);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body);
            break;
        case HttpRequest::Method::Put:
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, bodySize);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body);
            break;
        case HttpRequest::Method::Delete:
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
            if (!order.body.empty()) {
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, bodySize);
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body);
            }
            break;
    }
}

void setSecurity(CURL* easy, const HttpTransfer::Settings& settings) {
    // Only web addresses: a URL from a server answer must not reach files or other schemes.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Picture addresses may redirect to where the picture is kept. A redirect never leaves
    // TLS: a 307 or 308 would resend a POST body, credentials included, in the clear.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caBundlePath.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caBundlePath.c_str());
}

// Drives one easy handle through the shared multi handle, so that wake() can cut a wait
// short; the connections stay in the multi handle for the next transfer.
CURLcode runToCompletion(CURLM* multi, CURL* easy, const std::atomic<bool>& abort) {
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    int running = 1;
    while (!abort.load()) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) break;
        curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) result = message->data.result;
    }
    curl_multi_remove_handle(multi, easy);
    return result;
}

bool isTlsRefusal(CURLcode code) {
    switch (code) {
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
            return true;
        default:
            return false;
    }
}

// Scheme, host and port only: a path or query may carry what the log must not show, and
// so may credentials written into the address.
std::string originOf(const std::string& url) {
    std::size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    std::size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    return url.substr(0, start) + authority;
}

// Without this line a refused handshake looks like any failed request to the player and to
// whoever reads the log; the reason says which roots to fix.
void logTlsRefusal(const std::string& url, const HttpTransfer::Settings& settings, const std::string& reason) {
    const std::string roots = settings.caBundlePath.empty() ? "the system's trusted roots" : settings.caBundlePath;
    engine::log("HttpClient: TLS connection to %s refused (trusting %s): %s", originOf(url).c_str(), roots.c_str(),
                reason.c_str());
}

}  // namespace

HttpTransfer::Order HttpTransfer::Order::from(const HttpRequest& request) {
    Order order;
    order.method = request.getMethod();
    order.url = request.getUrl();
    order.body = request.getBody();
    order.headers = request.getHeaders();
    return order;
}

HttpTransfer::HttpTransfer(std::atomic<bool>& abort) : handles_(std::make_unique<Handles>()), abort_(abort) {}

HttpTransfer::~HttpTransfer() = default;

void HttpTransfer::wake() {
    if (handles_->multi) curl_multi_wakeup(handles_->multi);
}

HttpTransfer::Outcome HttpTransfer::perform(const Order& order, const Settings& settings) {
    Outcome outcome;
    if (abort_.load()) {
        outcome.errorText = "transfer aborted";
        return outcome;
    }
    CURL* easy = handles_->multi ? curl_easy_init() : nullptr;
    if (!easy) {
        outcome.errorText = "could not start a transfer";
        return outcome;
    }

    char errorBuffer[CURL_ERROR_SIZE] = {};
    BodySink sink{&outcome.body, settings.maxBodyBytes};
    curl_slist* headers = nullptr;
    for (const std::string& line : order.headers) headers = curl_slist_append(headers, line.c_str());

    curl_easy_setopt(easy, CURLOPT_URL, order.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, toMilliseconds(settings.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, toMilliseconds(settings.readTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, stopWhenAborted);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &abort_);
    if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    setSecurity(easy, settings);
    setMethodAndBody(easy, order);

    CURLcode code = runToCompletion(handles_->multi, easy, abort_);

    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    outcome.statusCode = status > 0 ? static_cast<int>(status) : -1;
    outcome.completed = code == CURLE_OK;
    if (!outcome.completed) {
        if (sink.overflowed) {
            outcome.errorText = "answer larger than " + std::to_string(settings.maxBodyBytes) + " bytes";
        } else if (abort_.load()) {
            outcome.errorText = "transfer aborted";
        } else {
            outcome.errorText = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
            if (isTlsRefusal(code)) logTlsRefusal(order.url, settings, outcome.errorText);
        }
    } else if (outcome.statusCode != 200) {
        outcome.errorText = "HTTP status " + std::to_string(outcome.statusCode);
    }

    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    return outcome;
}

}  // namespace engine
