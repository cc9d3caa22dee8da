/*
 * Fills a GameConfig from a JSON asset, one optional field at a time. The object is created with
 * its in-class defaults, and each read passes the field's current value as the fallback, so the
 * header is the only place where defaults are set. A field that is present but has the wrong type
 * throws out of Parse, and the half-filled object is released. Values are checked for type only: a
 * volume of 5 or a negative delay is accepted as it stands.
 */
#include "game/model/GameConfig.h"

#include "game/model/DataReader.h"

std::unique_ptr<GameConfig> GameConfig::Parse(const nlohmann::json& asset,
                                              const std::string& file) {
    DataReader r(file);
    // Without this test an asset that is an array or a number would read as having no fields and
    // yield pure defaults.
    r.Object(asset, "");
    auto c = std::make_unique<GameConfig>();
    c->fiveStarsReview = r.IntOr(asset, "fiveStarsReview", c->fiveStarsReview);
    c->bgmVolumePercentage = r.FloatOr(asset, "bgmVolumePercentage", c->bgmVolumePercentage);
    c->successVolumePercentage =
        r.FloatOr(asset, "successVolumePercentage", c->successVolumePercentage);
    c->failVolumePercentage = r.FloatOr(asset, "failVolumePercentage", c->failVolumePercentage);
    c->passVolumePercentage = r.FloatOr(asset, "passVolumePercentage", c->passVolumePercentage);
    c->defeatPageDelayTime = r.FloatOr(asset, "defeatPageDelayTime", c->defeatPageDelayTime);
    // A size or position must be an array of exactly two numbers, such as [240, 240]; one number
    // alone fails and is not applied to both axes.
    c->carSmallImageSize = r.Vec2Or(asset, "carSmallImageSize", c->carSmallImageSize);
    c->carSmallImagePos = r.Vec2Or(asset, "carSmallImagePos", c->carSmallImagePos);
    c->environmentSmallImageSize =
        r.Vec2Or(asset, "environmentSmallImageSize", c->environmentSmallImageSize);
    c->environmentSmallImagePos =
        r.Vec2Or(asset, "environmentSmallImagePos", c->environmentSmallImagePos);
    c->peopleSmallImageSize = r.Vec2Or(asset, "peopleSmallImageSize", c->peopleSmallImageSize);
    c->peopleSmallImagePos = r.Vec2Or(asset, "peopleSmallImagePos", c->peopleSmallImagePos);
    c->particleSmallImageSize =
        r.Vec2Or(asset, "particleSmallImageSize", c->particleSmallImageSize);
    c->particleSmallImagePos = r.Vec2Or(asset, "particleSmallImagePos", c->particleSmallImagePos);
    return c;
}
