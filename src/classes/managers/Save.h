#pragma once
#include <string>

// The one persistent store: the player's identity, settings, one-time flags, coins spent, the
// content version and the game progress, in the local key-value store "vexloV2". One static
// property per key: the getter reads the store, the setter writes it and flushes at once, so
// nothing is lost when the app is killed. Booleans are kept as the texts "true" and "false".
class Save {
public:
    static constexpr const char* STORE_NAME = "vexloV2";

    // Opens the store and writes the defaults of every missing block, then flushes. A store
    // file that cannot be read has already been moved aside by the key-value store (kept for
    // the player's sake); this start then goes on from first-run defaults.
    static void init();

    static std::string language();
    static void language(const std::string& value);
    // A first run stores the number 1; afterwards the content update stores a text.
    static std::string version();
    static void version(const std::string& value);
    static std::string tempID();
    static void tempID(const std::string& value);
    static std::string userID();
    static void userID(const std::string& value);
    static std::string userName();
    static void userName(const std::string& value);

    // Stored as 0 when given 0, else 1.
    static double music_vol();
    static void music_vol(double value);
    static double sound_vol();
    static void sound_vol(double value);

    static bool play_anim();
    static void play_anim(bool value);
    static bool show_instructions();
    static void show_instructions(bool value);

    static std::string progress();
    static void progress(const std::string& value);
    static int pack_y();
    static void pack_y(int value);

    static bool show_googlegames();
    static void show_googlegames(bool value);
    static int currency_spent();
    static void currency_spent(int value);
    static int reveal_amount();
    static void reveal_amount(int value);
    static bool rate();
    static void rate(bool value);

    static std::string invite_list();
    static void invite_list(const std::string& value);
    static bool showOguryEula();
    static void showOguryEula(bool value);

    // Read rules shared by the properties, by key.
    static std::string readText(const std::string& key);
    static double readNumber(const std::string& key);
    static int readInt(const std::string& key);
    static bool readBool(const std::string& key);
};
