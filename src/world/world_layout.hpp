#pragma once

// The places the scene's code and its media both rely on. The saver positions and sizes its models
// with these numbers, and the generators of the village, the cast, the tracks and the map build to
// them, so both sides read them from here. World units, y up; looking along +z, +x is to the right.
namespace world {

struct Point {
    float x, y, z;
};

struct Box {
    Point min, max;
};

// The environment mesh is authored at scale 1 around this box centre with this height, so the
// loader's centring and fitting leave it where it was made.
inline constexpr Point kEnvironmentCentre{-369.6f, 19.41f, -95.04f};
inline constexpr float kEnvironmentHeight = 3451.0f;

// Smoke and sparks rise from the chimney mouth of the witch's hut.
inline constexpr Point kChimneyTop{-1000.0f, -102.0f, 763.0f};

// The hut's roof and the air above it: an explosion fires only while this box is in view.
inline constexpr Box kExplosionBox{{-1500.0f, -659.0f, 602.0f}, {-778.0f, 118.0f, 900.0f}};

// The crow on its post, and where its calls come from.
inline constexpr Point kCrowCentre{222.624f, -611.036f, 356.251f};
inline constexpr float kCrowHeight = 100.0f;
inline constexpr Point kCrowCallSource{215.0f, -598.0f, 343.0f};

// The four posed skeletons of the graveyard corner (one or none shown per shot).
inline constexpr Point kSkeletonCentres[4] = {{-469.83f, -768.154f, -959.353f},
                                              {-469.108f, -754.402f, -952.695f},
                                              {-468.085f, -753.762f, -952.733f},
                                              {-480.036f, -754.172f, -979.498f}};
inline constexpr float kSkeletonHeights[4] = {51.9f, 79.2f, 78.2999f, 77.4999f};

// The big pumpkin figure in its hollow, turned a little about y.
inline constexpr Point kPumpkinCentre{-672.38f, -698.075f, -68.002f};
inline constexpr float kPumpkinHeight = 409.5f;

// Pairs of eyes in the dark on a ring round the origin, facing its centre, 400 to 700 units below
// it.
inline constexpr float kEyeRingRadius = 2800.0f;
inline constexpr float kEyeRingLowY = -700.0f;
inline constexpr float kEyeRingHighY = -400.0f;
inline constexpr float kEyeWidth = 100.0f;
inline constexpr float kEyeHeight = 51.0f;

// Where ground fog particles are spawned.
inline constexpr Box kFogBox{{-942.0f, -680.0f, -2012.0f}, {1129.0f, -460.0f, 2369.0f}};

// The moon object, beyond the far plane (the moon people see is painted into the sky).
inline constexpr Point kMoonCentre{-6654.0f, 2297.0f, 5591.0f};
inline constexpr float kMoonHeight = 1864.0f;

// The map object whose place the bat's sound follows: one of the nine bats of the flock.
inline constexpr int kBatSoundObject = 11;

// The flyers' heights.
inline constexpr float kWitchHeight = 644.9f;
inline constexpr float kGhostHeights[2] = {219.6f, 238.1f};
inline constexpr float kBatHeight = 15.0f;
inline constexpr float kSkullHeight = 35.6f;

// The skull's eye glows sit at these offsets from its box centre, turned with the skull.
inline constexpr Point kSkullEyeOffsets[2] = {{5.025f, 0.825f, -12.525f}, {-5.025f, 0.825f, -12.525f}};

// The camera's projection: everything a shot shows lies within the far plane. The angles in
// radians are the ones the projection is built from (54 and 44 degrees).
inline constexpr float kFieldOfViewAcrossDegrees = 54.0f;
inline constexpr float kFieldOfViewUpDegrees = 44.0f;
inline constexpr float kFieldOfViewAcross = 0.9424778f;
inline constexpr float kFieldOfViewUp = 0.7679449f;
inline constexpr float kNearPlane = 0.05f;
inline constexpr float kFarPlane = 900.0f;

// The direction the moonlight travels (the scene's directional light), not normalised.
inline constexpr Point kMoonlightDirection{0.55f, -0.65f, 0.05f};

}  // namespace world
