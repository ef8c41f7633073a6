#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/StartupTrace.h"
#include "devtools/DebugCreate.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
    app::StartupMark("main");
    // Colour tags in log lines show as colours on a terminal; a log file keeps them as written.
    if (isatty(STDERR_FILENO)) platform::Log::SetConsoleFilter(&DebugCreate::ToTerminal);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = app::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "starvane: %s\n%s", error.c_str(), app::UsageText());
        return 2;
    }
    app::App app(*options);
    return app.Run();
}
