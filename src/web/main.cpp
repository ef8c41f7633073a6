#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/StartupTrace.h"
#include "web/WebApp.h"

namespace {

std::unique_ptr<web::WebApp> game;
std::string reply;  // what an exported call hands back to the page, alive until the next call

void Frame() {
    game->Frame();
}

}  // namespace

// Called by the page (index.html).
extern "C" {

EMSCRIPTEN_KEEPALIVE void web_page_hidden(int hidden) {
    if (game) game->PageHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE const char* web_status() {
    reply = game ? game->Status() : std::string("{}");
    return reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* web_export_save() {
    reply = game ? game->ExportSave() : std::string();
    return reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* web_import_save(const char* text) {
    reply = game ? game->ImportSave(text ? text : "") : std::string("the game is not running");
    return reply.c_str();
}

}  // extern "C"

// The page passes the query's bot settings as arguments: --bot --plays N --seed S, and --lang.
int main(int argc, char** argv) {
    app::StartupMark("main");
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "starvane: %s\n", error.c_str());
        return 2;
    }
    game = std::make_unique<web::WebApp>(*options);
    if (!game->Start()) {
        std::fprintf(stderr, "starvane: the game could not start\n");
        return 1;
    }
    // The browser calls each frame; main returns at once and the page lives on.
    emscripten_set_main_loop(&Frame, 0, false);
    return 0;
}
