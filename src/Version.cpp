// The game's own code starts here; the application folder and start-up come with the game.
namespace game {
const char* versionText() { return "0.1"; }
}
