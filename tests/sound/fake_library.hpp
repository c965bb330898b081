/*
 * Lets sound code run without a device and leaves a log that a test can compare line by line, in
 * call order. Calls that merely log go through add() and report success, while loading, init and
 * handle creation answer from the setup. Samples and streams draw their handles from one counter,
 * and the public maps keep what later queries return, so a test can change them between calls.
 */
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/library.hpp"

namespace soundtest {

// An audio library that only writes down what it is asked, in a compact text form, and answers
// with what the test set up.
class FakeLibrary final : public audio::Library {
  public:
    // The defaults describe a library on which everything succeeds. initError is what errorGetCode
    // returns at any time, whether or not init failed.
    struct Setup {
        bool loads = true;
        bool inits = true;
        int initError = audio::kErrorDriver;
        int deviceVolume = 73;
        bool samplesLoad = true;
        bool streamsLoad = true;
    };

    // The setup is copied, so later changes to the caller's struct have no effect. The log is not
    // owned and must outlive this object; null discards the lines.
    explicit FakeLibrary(Setup setup, std::vector<std::string>* log) : setup_(setup), log_(log) {}

    // Channels report as playing until the test says they ended.
    std::map<audio::Handle, int> active;
    // Keyed by sample handle. Entries come from sampleLoad and sampleSetInfo, and sampleFree
    // leaves them in place.
    std::map<audio::Handle, audio::SampleInfo> infos;
    audio::Vec3 listenerPosition, listenerFront, listenerTop;

    bool load() override {
        add("load");
        loaded_ = setup_.loads;
        return loaded_;
    }
    void unload() override {
        add("unload");
        loaded_ = false;
    }
    // Not logged, so the number of times it is asked does not change the expected text.
    bool isLoaded() const override { return loaded_; }
    bool init(int device, std::uint32_t frequency, std::uint32_t flags, void*) override {
        add("init " + std::to_string(device) + " " + std::to_string(frequency) + " " + std::to_string(flags));
        return setup_.inits;
    }
    int errorGetCode() override { return setup_.initError; }
    bool start() override { return add("start"); }
    bool stop() override { return add("stop"); }
    bool free() override { return add("free"); }
    // Keeps returning the setup's value: setVolume is logged but does not alter it.
    int getVolume() override {
        add("getVolume");
        return setup_.deviceVolume;
    }
    bool setVolume(int volume) override { return add("setVolume " + std::to_string(volume)); }
    bool set3DFactors(float d, float r, float p) override {
        return add("set3DFactors " + f(d) + " " + f(r) + " " + f(p));
    }
    void apply3D() override { add("apply3D"); }
    bool set3DPosition(const audio::Vec3* pos, const audio::Vec3* vel, const audio::Vec3* front,
                       const audio::Vec3* top) override {
        // The stored listener changes only when position, front and top are all given, so a
        // partial call keeps the previous one. The log line is written either way.
        if (pos && front && top) {
            listenerPosition = *pos;
            listenerFront = *front;
            listenerTop = *top;
        }
        return add("listener " + v(pos) + " " + v(vel) + " " + v(front) + " " + v(top));
    }
    audio::Handle sampleLoad(const void*, std::size_t length, std::uint32_t max,
                             std::uint32_t flags) override {
        // Zero stands for failure, and a failed load does not use up a number. The handle is
        // chosen before logging so that the line can show it.
        const audio::Handle handle = setup_.samplesLoad ? nextHandle_++ : 0;
        add("sampleLoad " + std::to_string(length) + " " + std::to_string(max) + " " + std::to_string(flags) +
            " -> " + std::to_string(handle));
        if (handle != 0) {
            infos[handle] = audio::SampleInfo{};
        }
        return handle;
    }
    bool sampleGetInfo(audio::Handle s, audio::SampleInfo& info) override {
        add("sampleGetInfo " + std::to_string(s));
        // Checked first because indexing the map would create an entry for an unknown handle. On
        // failure, info is left untouched.
        if (infos.count(s) == 0) {
            return false;
        }
        info = infos[s];
        return true;
    }
    bool sampleSetInfo(audio::Handle s, const audio::SampleInfo& info) override {
        // The handle is not checked, so setting info for an unknown sample makes it known to
        // sampleGetInfo.
        infos[s] = info;
        return add("sampleSetInfo " + std::to_string(s) + " " + std::to_string(info.frequency) + " " +
                   std::to_string(info.volume) + " " + std::to_string(info.pan));
    }
    audio::Handle sampleGetChannel(audio::Handle s, bool onlyNew) override {
        // One channel per sample, handed out again and again, as with one playback.
        const audio::Handle channel = s + 1000;
        // Marks the channel as playing on each request, which undoes an end the test set earlier.
        // Sample 3 gets channel 1003.
        active[channel] = 1;
        add("getChannel " + std::to_string(s) + " " + std::to_string(onlyNew) + " -> " +
            std::to_string(channel));
        return channel;
    }
    bool sampleStop(audio::Handle s) override { return add("sampleStop " + std::to_string(s)); }
    bool sampleFree(audio::Handle s) override { return add("sampleFree " + std::to_string(s)); }
    audio::Handle streamCreate(const void*, std::size_t length, std::uint32_t flags) override {
        // The offset sets streams apart from early sample handles: after a first sample with
        // handle 1, the next stream is 502.
        const audio::Handle handle = setup_.streamsLoad ? 500 + nextHandle_++ : 0;
        add("streamCreate " + std::to_string(length) + " " + std::to_string(flags) + " -> " +
            std::to_string(handle));
        return handle;
    }
    bool streamFree(audio::Handle s) override { return add("streamFree " + std::to_string(s)); }
    bool channelPlay(audio::Handle c, bool restart) override {
        return add("play " + std::to_string(c) + " " + std::to_string(restart));
    }
    int channelIsActive(audio::Handle c) override {
        add("isActive " + std::to_string(c));
        // A channel that was never handed out or set by the test counts as stopped. Streams are
        // not entered in the map here, and channelPlay does not enter them either, so a test that
        // needs a playing stream sets it itself.
        return active.count(c) ? active[c] : 0;
    }
    bool channelSetFlags(audio::Handle c, std::uint32_t flags) override {
        return add("flags " + std::to_string(c) + " " + std::to_string(flags));
    }
    bool channelSetAttributes(audio::Handle c, int freq, int vol, int pan) override {
        return add("attributes " + std::to_string(c) + " " + std::to_string(freq) + " " +
                   std::to_string(vol) + " " + std::to_string(pan));
    }
    bool channelSet3DAttributes(audio::Handle c, int mode, float min, float max, int in, int out,
                                int outVol) override {
        return add("3DAttributes " + std::to_string(c) + " " + std::to_string(mode) + " " + f(min) + " " +
                   f(max) + " " + std::to_string(in) + " " + std::to_string(out) + " " +
                   std::to_string(outVol));
    }
    bool channelSet3DPosition(audio::Handle c, const audio::Vec3* pos, const audio::Vec3* orient,
                              const audio::Vec3* vel) override {
        return add("3DPosition " + std::to_string(c) + " " + v(pos) + " " + v(orient) + " " + v(vel));
    }

  private:
    // Returns true even without a log, so that a call can record itself and report success in one
    // statement.
    bool add(std::string line) {
        if (log_ != nullptr) {
            log_->push_back(std::move(line));
        }
        return true;
    }
    static std::string f(float x) {
        char text[32];
        // %g keeps six significant digits and drops trailing zeros, so 1.0f reads "1" and 0.5f
        // reads "0.5" in the expected text.
        std::snprintf(text, sizeof text, "%g", static_cast<double>(x));
        return text;
    }
    static std::string v(const audio::Vec3* p) {
        // A null vector shows as "-", which keeps it distinct from a zero vector, "(0,0,0)".
        return p == nullptr ? std::string("-") : "(" + f(p->x) + "," + f(p->y) + "," + f(p->z) + ")";
    }

    Setup setup_;
    std::vector<std::string>* log_;
    bool loaded_ = false;
    // Starts at 1 because 0 is the failure value.
    audio::Handle nextHandle_ = 1;
};

}  // namespace soundtest
