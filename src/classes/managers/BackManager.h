#pragma once
#include <optional>
#include <string>

// Where Back leads from the current screen: a fixed table for the screens of the pack and the
// settings areas, else the last screen recorded outside settings, support, about and the two
// play screens. Screens are named by their class names.
class BackManager {
public:
    // Told of every switch, going back included.
    static void page(const std::string& screen);
    // The back target of the current screen; nothing means Back asks to leave the app.
    static std::optional<std::string> page();

    // The state of a fresh start: current screen "ScreenPack", nothing recorded (tests).
    static void reset();
};
