// The effect's parameters as a host holds them, and setting them on our stand-in
// OpenFX host: for the tests, and for any program of ours that drives the bundle.
#pragma once

#include "ofxhost/TestHost.h"

namespace speklor::ofxtest {

// Choices as option indices from 0, the Amount in percent, the Angle in degrees.
struct OfxControls {
    int noise = 0;
    double amountPercent = 50.0;
    int originalAlpha = 1;
    int overflow = 1;
    double angleDegrees = 0.0;
    bool cycle = false;
    int revolutions = 1;
};

// Each parameter constant at `controls`' value, by the names the plug-in declares.
inline void SetParams(ofxhost::TestHost& host, const OfxControls& c) {
    host.param("noise").keys = {{0.0, double(c.noise)}};
    host.param("amount").keys = {{0.0, c.amountPercent}};
    host.param("original_alpha").keys = {{0.0, double(c.originalAlpha)}};
    host.param("overflow").keys = {{0.0, double(c.overflow)}};
    host.param("angle").keys = {{0.0, c.angleDegrees}};
    host.param("cycle_noise").keys = {{0.0, c.cycle ? 1.0 : 0.0}};
    host.param("cycle_revolutions").keys = {{0.0, double(c.revolutions)}};
}

} // namespace speklor::ofxtest
