// The desktop notifier against a real session bus: the test runs itself again under
// dbus-run-session (a private bus), owns org.freedesktop.Notifications there with a small
// recording service, and checks that a reminder arrives with its title and text - and that
// without the service a post fails quietly.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kit/notifications/libnotify/LibnotifyNotifier.h"

namespace {

// Runs a small D-Bus service on a worker thread and posts to it through LibnotifyNotifier from the
// test thread. The test first starts its own executable again under a private bus; only that
// second run makes the checks. There the service's constructor waits until Run has registered this
// interface and asked for the bus name, OnCall then stores each Notify call, and the test reads a
// copy of the list. The mutex guards the list and the start flag, which both threads use.
constexpr const char* INTROSPECTION = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
  </interface>
</node>)";

// A notification service on its own connection and thread (the notifier's call is blocking).
class RecordingNotificationService {
public:
    struct Received {
        std::string app, title, body;
    };

    // Returns only after Run has reported its start-up as finished, successful or not, so Owned()
    // can be asked straight away. The predicate on the wait covers a thread that signals before
    // this one begins waiting.
    RecordingNotificationService() {
        thread_ = std::thread([this] { Run(); });
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return started_; });
    }
    ~RecordingNotificationService() {
        g_main_loop_quit(loop_);
        // Run still uses loop_ and the connection after its loop ends, so the thread has to be
        // joined before the members go away.
        thread_.join();
    }
    // Read without the lock: owned_ is written before started_ is set under the mutex, and the
    // constructor has waited for started_.
    bool Owned() const { return owned_; }
    std::vector<Received> Received_() {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                       const gchar* method, GVariant* params, GDBusMethodInvocation* invocation,
                       gpointer self) {
        auto* service = static_cast<RecordingNotificationService*>(self);
        const std::string name = method;
        if (name == "Notify") {
            const gchar *app, *icon, *summary, *body;
            guint32 replaces;
            // The &s items point into params and are not freed here; the strings are copied when
            // the record is stored. The three null pointers skip the actions, the hints and the
            // timeout.
            g_variant_get(params, "(&su&s&s&sas@a{sv}i)", &app, &replaces, &icon, &summary, &body,
                          nullptr, nullptr, nullptr);
            {
                // The record is stored before the reply goes out, so a caller that waits for the
                // reply finds it in the list afterwards.
                std::lock_guard lock(service->mutex_);
                service->received_.push_back({app, summary, body});
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 1u));
        } else if (name == "GetCapabilities") {
            const gchar* caps[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
        } else if (name == "GetServerInformation") {
            g_dbus_method_invocation_return_value(
                invocation, g_variant_new("(ssss)", "test", "unpark", "1", "1.2"));
        } else {
            // CloseNotification ends up here. It has no out arguments, and a null value sends an
            // empty reply.
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    void Run() {
        GMainContext* context = g_main_context_new();
        // GIO delivers the calls for a registered object to the context that is the thread's
        // default at registration, so this push has to come before the registration below.
        g_main_context_push_thread_default(context);
        loop_ = g_main_loop_new(context, FALSE);
        GError* error = nullptr;
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        // A connection of its own, not the process-wide shared one from g_bus_get, keeps the
        // service a separate peer on the bus. The message bus flag makes GIO send the Hello call
        // that a bus expects first.
        GDBusConnection* connection = address == nullptr
                                          ? nullptr
                                          : g_dbus_connection_new_for_address_sync(
                                                address,
                                                static_cast<GDBusConnectionFlags>(
                                                    G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                nullptr, nullptr, &error);
        g_free(address);
        if (connection != nullptr) {
            GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(INTROSPECTION, nullptr);
            static const GDBusInterfaceVTable vtable = {&OnCall, nullptr, nullptr, {}};
            // The object is registered before the name is requested, so whoever sees the name
            // owned can already call Notify on it.
            g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications",
                                              node->interfaces[0], &vtable, this, nullptr, nullptr);
            g_dbus_node_info_unref(node);
            GVariant* reply = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "RequestName",
                g_variant_new("(su)", "org.freedesktop.Notifications", 4u /* do not queue */),
                G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            if (reply != nullptr) {
                guint32 result = 0;
                g_variant_get(reply, "(u)", &result);
                // With queueing refused, a name that somebody else holds gives another result
                // code, and owned_ stays false.
                owned_ = result == 1;  // primary owner
                g_variant_unref(reply);
            }
        }
        if (error != nullptr) g_error_free(error);
        {
            // Start is reported even when there was no address or no connection. Otherwise the
            // constructor would wait forever instead of letting the test fail on Owned().
            std::lock_guard lock(mutex_);
            started_ = true;
        }
        ready_.notify_all();
        g_main_loop_run(loop_);
        if (connection != nullptr) g_object_unref(connection);
        g_main_loop_unref(loop_);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    std::thread thread_;
    GMainLoop* loop_ = nullptr;
    std::mutex mutex_;
    std::condition_variable ready_;
    bool started_ = false;
    bool owned_ = false;
    std::vector<Received> received_;
};

TEST(DesktopNotifier, PostsTitleAndTextToTheSessionsNotificationService) {
    if (std::getenv("UNPARK_PRIVATE_BUS") == nullptr) {
        // Again under a private session bus of our own, whatever bus the caller has.
        const std::string self = "/proc/" + std::to_string(::getpid()) + "/exe";
        // The variable marks the second run and so stops the test from starting itself without
        // end. The path holds this process's id because /proc/self would mean whichever process
        // opens it, here one started by the shell.
        const std::string command = "UNPARK_PRIVATE_BUS=1 dbus-run-session -- " + self +
                                    " --gtest_filter=DesktopNotifier.*";
        // dbus-run-session passes on the exit status of the program it ran, so a failed check in
        // the second run gives a non-zero result here. So does a machine without that tool.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        return;
    }
    // No service on the bus yet: the post fails and the game goes on.
    EXPECT_FALSE(Vantor::LibnotifyNotifier::Show("nobody", "listens"));

    RecordingNotificationService service;
    ASSERT_TRUE(service.Owned());
    Vantor::LibnotifyNotifier::Install("Unpark");
    EXPECT_TRUE(Vantor::LibnotifyNotifier::Show("停车场又堵住啦！", "Come and clear it."));
    const auto received = service.Received_();
    // Exactly one entry also shows that the earlier failed post was not kept and delivered once
    // the service appeared.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].app, "Unpark");
    EXPECT_EQ(received[0].title, "停车场又堵住啦！");
    EXPECT_EQ(received[0].body, "Come and clear it.");
    Vantor::LibnotifyNotifier::Uninstall();
}

}  // namespace
