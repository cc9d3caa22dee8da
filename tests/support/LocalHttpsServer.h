// LocalHttpsServer: a real HTTPS server inside the test process, on 127.0.0.1 only, with a
// certificate made for it at start-up. Clients trust it through its CA file; a second server
// (or any other certificate) is not trusted by a client that names this one's file. The
// handler runs on the server's threads; requests are recorded as they arrive.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace testing_support {

class LocalHttpsServer {
public:
    struct Received {
        std::string method;
        std::string path;
        std::string contentType;
        std::string accept;
        std::string body;
    };
    // Fills the response for a request (status 200 and an empty body unless it sets them).
    using Handler = std::function<void(const Received&, int& status, std::string& body)>;

    explicit LocalHttpsServer(Handler handler);
    ~LocalHttpsServer();
    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    // "https://127.0.0.1:<port>"
    std::string Host() const;
    int Port() const { return port_; }
    // The PEM file of the server's self-signed certificate.
    const std::filesystem::path& CAFile() const { return caFile_; }
    std::vector<Received> Requests() const;

    // Holds every answer until Release() (a server that does not answer in time).
    void Hold();
    void Release();
    // Waits (real time, up to `seconds`) until `count` requests have arrived.
    bool WaitForRequests(size_t count, double seconds) const;

private:
    Handler handler_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    std::filesystem::path dir_;
    std::filesystem::path caFile_;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Received> requests_;
    bool holding_ = false;
};

}  // namespace testing_support
