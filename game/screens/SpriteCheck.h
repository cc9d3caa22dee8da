// SpriteCheck: the sprite names the content files use ("ui/..", "icon/..", "fa/..", "emoji/..",
// "product/..", "signin/..", and the page config's atlases), each with the file that names
// it, and a start-up check that logs every one that draws no picture.
#pragma once

#include <string>
#include <vector>

class SpriteCheck {
public:
    struct Use {
        std::string name;
        std::string file;
    };
    // Every sprite name in the content folder's JSON files, once each.
    static std::vector<Use> ContentNames();
    // Whether the name draws a picture (product pictures need a product of that id).
    static bool Resolves(const std::string& name);
    // Logs an error naming the file and the sprite for each name that does not resolve;
    // returns how many.
    static int LogMissing();
};
