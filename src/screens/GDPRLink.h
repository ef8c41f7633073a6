#pragma once

#include "platform/core/Component.h"

// Opens the web address written on its button (the first text on the object or below it). Only
// http and https addresses are opened: the text is data, and must never start a program or open
// a local file.
class GDPRLink : public platform::Component {
public:
    void Start() override;
    void OnClick();
};
