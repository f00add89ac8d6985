/*
 * Runs the desktop start probe as a child process with the test's environment plus the given
 * changes, and waits for it to end. Its stdout becomes one answer per line and its stderr the log;
 * a failed spawn leaves exitedCleanly false and logs GLib's message.
 */
#include "start_in_own_process.h"

#include <sstream>

#include <glib.h>

namespace desktoptest {

StartRun startInOwnProcess(const std::filesystem::path& storage, const std::vector<std::string>& commands,
                           const EnvironmentChanges& environment) {
    std::vector<std::string> arguments = {VORN_DESKTOP_START_PROBE, storage.string()};
    arguments.insert(arguments.end(), commands.begin(), commands.end());
    std::vector<char*> argv;
    // argv points into the strings of `arguments`, which must stay alive until the spawn returns.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    gchar** envp = g_get_environ();
    // Each call returns the updated array, which must replace envp; nullopt removes the variable.
    for (const auto& [name, value] : environment)
        envp =
            value ? g_environ_setenv(envp, name.c_str(), value->c_str(), TRUE) : g_environ_unsetenv(envp, name.c_str());

    StartRun run;
    gchar* out = nullptr;
    gchar* err = nullptr;
    gint status = 0;
    GError* error = nullptr;
    if (g_spawn_sync(nullptr, argv.data(), envp, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err, &status, &error)) {
        run.exitedCleanly = g_spawn_check_wait_status(status, nullptr);
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) run.answers.push_back(line);
        run.log = err;
    } else {
        run.log = std::string("the probe did not start: ") + error->message;
        g_error_free(error);
    }
    g_free(out);
    g_free(err);
    g_strfreev(envp);
    return run;
}

}  // namespace desktoptest
