#pragma once

#include "platform/core/Types.h"

// The interface's colours, in one place so a panel looks the same on every screen and in the
// window's own menus. Colours one painter alone draws with stay beside it.
namespace palette {

inline constexpr platform::Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr platform::Rgba kShadow{0.0f, 0.0f, 0.0f, 0.85f};  // drop shadow under captions
// The navy behind windows, the collection's lower half and the pause menu.
inline constexpr platform::Rgba kPanel{0.07f, 0.08f, 0.2f, 0.96f};
inline constexpr platform::Rgba kPanelLine{0.45f, 0.6f, 1.0f, 1.0f};
inline constexpr platform::Rgba kDim{0.0f, 0.0f, 0.04f, 0.6f};        // behind a window
inline constexpr platform::Rgba kBackdrop{0.0f, 0.0f, 0.03f, 0.72f};  // behind a prize window

inline constexpr platform::Rgba kCoin{1.0f, 0.8f, 0.2f, 1.0f};     // the coin icon
inline constexpr platform::Rgba kGold{1.0f, 0.82f, 0.25f, 1.0f};   // prize captions
inline constexpr platform::Rgba kAccent{1.0f, 0.86f, 0.3f, 1.0f};  // collection captions

inline constexpr platform::Rgba kCollect{0.2f, 0.72f, 0.38f, 1.0f};
inline constexpr platform::Rgba kTriple{0.72f, 0.3f, 0.95f, 1.0f};
inline constexpr platform::Rgba kGreen{0.2f, 0.78f, 0.4f, 1.0f};
inline constexpr platform::Rgba kGrey{0.35f, 0.37f, 0.45f, 1.0f};
inline constexpr platform::Rgba kButton{0.22f, 0.5f, 0.95f, 1.0f};
inline constexpr platform::Rgba kButtonDim{0.25f, 0.28f, 0.4f, 1.0f};
inline constexpr platform::Rgba kNew{0.95f, 0.25f, 0.3f, 1.0f};  // the new-item flash

}  // namespace palette
