/*
 * Runs a TLS server on the loopback address for tests. The constructor does the whole start-up in
 * order: make a key and certificate, write the certificate as a PEM file, register one POST route,
 * bind a port, then listen on a thread of its own. Each request is recorded under the mutex, waits
 * there while answers are held, and only then goes to the handler. One mutex and one condition
 * variable serve both the held requests and the tests waiting for arrivals.
 */
#include "support/LocalHttpsServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <random>
#include <stdexcept>

namespace testing_support {
namespace {

struct Identity {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
};

// Passes the certificate as both issuer and subject, since it signs itself. The public key must
// already be set, because the "hash" key identifier is computed from it.
void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext == nullptr) throw std::runtime_error("LocalHttpsServer: bad certificate extension");
    // -1 appends at the end; the certificate stores a copy, so the extension is still freed here.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A P-256 key and a self-signed certificate for 127.0.0.1, valid for a day.
Identity MakeIdentity() {
    Identity id;
    id.key = EVP_EC_gen("P-256");
    id.cert = X509_new();
    if (id.key == nullptr || id.cert == nullptr)
        throw std::runtime_error("LocalHttpsServer: no key");
    // The version field counts from zero, so 2 means X.509 v3, which extensions require.
    X509_set_version(id.cert, 2);
    std::random_device rd;
    ASN1_INTEGER_set(X509_get_serialNumber(id.cert), static_cast<long>(rd() & 0x7fffffff));
    // Starting a minute in the past keeps the certificate from counting as not yet valid right
    // after it is made.
    X509_gmtime_adj(X509_getm_notBefore(id.cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(id.cert), 24 * 3600);
    X509_set_pubkey(id.cert, id.key);
    X509_NAME* name = X509_get_subject_name(id.cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(id.cert, name);
    AddExtension(id.cert, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(id.cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    // Clients connecting to an IP address match it against this entry.
    AddExtension(id.cert, NID_subject_alt_name, "IP:127.0.0.1");
    AddExtension(id.cert, NID_subject_key_identifier, "hash");
    // Signing comes last because the signature covers every field set above.
    if (X509_sign(id.cert, id.key, EVP_sha256()) == 0)
        throw std::runtime_error("LocalHttpsServer: signing failed");
    return id;
}

std::filesystem::path ScratchFolder() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               ("unpark-https-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

LocalHttpsServer::LocalHttpsServer(Handler handler) : handler_(std::move(handler)) {
    Identity id = MakeIdentity();
    dir_ = ScratchFolder();
    caFile_ = dir_ / "server-ca.pem";
    if (FILE* f = std::fopen(caFile_.c_str(), "w")) {
        PEM_write_X509(f, id.cert);
        std::fclose(f);
    }
    server_ = std::make_unique<httplib::SSLServer>(id.cert, id.key);
    X509_free(id.cert);  // the server's context keeps its own references
    EVP_PKEY_free(id.key);
    server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
        Received r{req.method, req.path, req.get_header_value("Content-Type"),
                   req.get_header_value("Accept"), req.body};
        {
            // Recording comes before the wait, so WaitForRequests() sees a request that is still
            // held. The wait gives up the mutex while it blocks.
            std::unique_lock<std::mutex> lock(mutex_);
            requests_.push_back(r);
            changed_.notify_all();
            changed_.wait(lock, [this] { return !holding_; });
        }
        int status = 200;
        std::string body;
        // The lock is already released, so a handler may call Requests() or Hold() without
        // deadlock.
        if (handler_) handler_(r, status, body);
        res.status = status;
        res.set_content(body, "application/json");
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("LocalHttpsServer: cannot bind 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpsServer::~LocalHttpsServer() {
    // Held requests must be let go first, or their threads would stay in the wait and the join
    // below would hang.
    Release();
    server_->stop();
    if (thread_.joinable()) thread_.join();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string LocalHttpsServer::Host() const {
    return "https://127.0.0.1:" + std::to_string(port_);
}

std::vector<LocalHttpsServer::Received> LocalHttpsServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void LocalHttpsServer::Hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    holding_ = true;
}

void LocalHttpsServer::Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    holding_ = false;
    changed_.notify_all();
}

// Counts from the server's start, not from the call: with one request recorded, a count of 2 needs
// one more. Returns false on timeout.
bool LocalHttpsServer::WaitForRequests(size_t count, double seconds) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                             [&] { return requests_.size() >= count; });
}

}  // namespace testing_support
