#pragma once
#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace mpserver {

struct SocialUser {
    std::string id;
    std::string name;
    bool installed = false;
};

// The desktop social network's data: the player's own identity and friends.
struct SocialFixture {
    SocialUser me;
    std::vector<SocialUser> friends;
};

// Reads the fixture JSON ({"me":{"id","name"},"friends":[{"id","name","installed"}]}); throws
// std::runtime_error on a file that cannot be read or does not hold that shape.
SocialFixture loadFixture(const std::string& path);

// A square PNG of side px, its colour drawn from the id.
std::string picturePng(const std::string& id, int px);

// GET /social/me and /social/friends (the fixture), and the picture host
// GET /pictures/<id>/picture?type=small|large: a generated picture for each id of the fixture,
// 404 for any other.
void mountSocial(httplib::Server& http, SocialFixture fixture);

}  // namespace mpserver
