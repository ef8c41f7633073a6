#include "app/GameHost.h"

namespace app {

GameHost::GameHost() = default;
GameHost::~GameHost() = default;

bool GameHost::Build(const AppOptions& /*options*/, const std::string& /*saveDir*/) { return true; }

void GameHost::Step(double realSeconds) { elapsed_ += realSeconds; }

int GameHost::targetFrameRate() const { return 60; }

}  // namespace app
