// EmojiType: the kinds of reaction bubble a car shows over itself.
#pragma once

enum class EmojiType : int { None = 0, Hit = 1, Wait = 2, OnTheRoad = 3 };
