#pragma once
// A throw-away assets folder for reader tests, and the small component and record types they read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/Asset.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"

namespace reader_test {

enum class Mood { Calm, Busy };

// A value whose reader trusts the JSON to be a text: stands for any field reader that forgets to check.
struct Careless {
    std::string text;
};

// A record that may hold records of its own kind, so nesting is bounded only by the file.
struct Branch {
    int weight = 0;
    std::vector<Branch> branches;
};

struct Gauge : engine::Component {
    int count = 0;
    unsigned int flags = 0;
    float speed = 0;
    int64_t big = 0;
    Mood mood = Mood::Calm;
    engine::Vec3 offset;
    engine::Color tint;
    engine::AnimationCurve curve;
    int prewarm = 0;  // kept within 0..500
    std::vector<int> counts;
    Careless careless;
    Branch branch;
};

// A data asset that may name another of its kind, so asset loads can chain.
struct Link : engine::Asset {
    int value = 0;
    std::shared_ptr<Link> next;
};

// Files under a fresh folder that Resources and the scene manager read from while it lives.
class TempAssets {
public:
    TempAssets();
    ~TempAssets();
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Writes assets/<relative>, making folders as needed, and drops the resource cache.
    void write(const std::string& relative, const std::string& text) const;
    void scenes(const std::vector<std::string>& buildList) const;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace reader_test

namespace engine {
template <>
struct FieldTraits<reader_test::Careless> {
    static void read(reader_test::Careless& v, const json& j, LoadContext&) { v.text = j.get<std::string>(); }
    static void write(const reader_test::Careless& v, ordered_json& out) { out = v.text; }
    static void copy(const reader_test::Careless& s, reader_test::Careless& d, CloneContext&) { d = s; }
};
}  // namespace engine
