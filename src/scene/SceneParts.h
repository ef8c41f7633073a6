#pragma once

namespace platform {
class UiElement;
}

namespace scene {

class GameScene;

// The composition root builds the game in these steps, in this order; each step lives in its own
// file so the areas of the game can grow apart. A step adds its components to the scene, wires the
// references an editor's scene file would hold, and applies its values from assets/scene/*.json.
void BuildFoundation(GameScene& game);  // save store, economy, device services, ads   (BuildFoundation.cpp)
void BuildField(GameScene& game);       // play controller, groups, targets, track        (BuildField.cpp)
void BuildPresentation(
    GameScene& game);  // beam, camera, effects, player model, background (BuildPresentation.cpp)
void BuildInterface(GameScene& game);  // shot input, HUD, tutorial, sound               (BuildInterface.cpp)
// Right after it, so every window built later lies over it: the place of the desktop's pause
// button, which shows only while nothing covers it (BuildInterface.cpp).
platform::UiElement& BuildPauseButtonPlace(GameScene& game);
void BuildRewards(GameScene& game);  // lucky box, chest room and their windows          (BuildRewards.cpp)
void BuildScreens(GameScene& game);  // result, upgrade buttons, offline earnings      (BuildScreens.cpp)
// Only when the run asks for the developer tools: debug panel, capture and preview keys.
void BuildDevTools(GameScene& game);    // (BuildDevTools.cpp)
void BuildCollection(GameScene& game);  // collection screen                           (BuildCollection.cpp)
void BuildConsent(GameScene& game);     // consent dialog, over every other window      (BuildCollection.cpp)
// Last: the language manager and every fixed interface text's variants  (BuildLocalization.cpp)
void BuildLocalization(GameScene& game);

}  // namespace scene
