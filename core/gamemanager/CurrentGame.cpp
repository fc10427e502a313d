#include "core/gamemanager/CurrentGame.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/LogExcerpt.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Saturating.h"
#include "platform/vendors/Haptics.h"

using engine::PlayerPrefs;

namespace {
constexpr const char* kMoneyKey = "money";

// The stored wallet as the number it holds, whatever type it was stored as: an int or a float reads back
// as text exactly, so the text is parsed here. `change` says how the value was read when it is not a whole
// int (null when it is).
struct StoredMoney {
    int value = 0;
    std::string text;
    const char* change = nullptr;
};

StoredMoney ReadMoney() {
    StoredMoney m;
    if (!PlayerPrefs::HasKey(kMoneyKey)) return m;
    m.text = PlayerPrefs::GetString(kMoneyKey, "0");
    const char* b = m.text.data();
    const char* e = b + m.text.size();
    if (auto r = std::from_chars(b, e, m.value); r.ec == std::errc() && r.ptr == e && !m.text.empty()) return m;
    double number = 0;
    auto r = std::from_chars(b, e, number);
    if (m.text.empty() || r.ec != std::errc() || r.ptr != e || !std::isfinite(number)) {
        m.value = 0;
        m.change = "is not a number; starting from 0, and the next save writes over it";
        return m;
    }
    m.value = engine::SaturatingCast<int>(number);
    if (std::trunc(number) != number) m.change = "is not a whole number; reading it as {1}";
    else if (number != m.value) m.change = "is past the int range; reading it as {1}";
    return m;  // a whole number in range ("4096.0", "1e3") is read exactly, with nothing to say
}
}  // namespace

bool CurrentGame::hapticState() {
    if (!PlayerPrefs::HasKey("hapticState")) PlayerPrefs::SetInt("hapticState", 1);
    return PlayerPrefs::GetInt("hapticState", 1) == 1;
}

void CurrentGame::setHapticState(bool on) {
    PlayerPrefs::SetInt("hapticState", on ? 1 : 0);
    engine::Haptics::Instance().setEnabled(on);
}

int CurrentGame::money() { return ReadMoney().value; }
int CurrentGame::LoadMoney() {
    const StoredMoney m = ReadMoney();
    if (m.change)
        engine::Log::Warning(engine::Format::Compose(std::string("[WALLET] Stored cash \"{0}\" ") + m.change,
                                                     engine::LogExcerpt(m.text), m.value));
    return m.value;
}
void CurrentGame::setMoney(int value) { PlayerPrefs::SetInt("money", value); }
int CurrentGame::vipDayTicket() { return PlayerPrefs::GetInt("vipDayTicket", 0); }
void CurrentGame::setVipDayTicket(int value) { PlayerPrefs::SetInt("vipDayTicket", value); }
int CurrentGame::rushTicket() { return PlayerPrefs::GetInt("rushTicket", 0); }
void CurrentGame::setRushTicket(int value) { PlayerPrefs::SetInt("rushTicket", value); }
void CurrentGame::ResetNegativeTickets() {
    for (const char* key : {"rushTicket", "vipDayTicket"}) {
        const int count = PlayerPrefs::GetInt(key, 0);
        if (count >= 0) continue;
        engine::Log::Warning(engine::Format::Compose("[BOOSTS] Stored {0} {1} is below zero; starting from 0", key, count));
        PlayerPrefs::SetInt(key, 0);
    }
}

float CurrentGame::incomeMultiplier() { return PlayerPrefs::GetFloat("incomeMultiplier", 1.f); }
void CurrentGame::setIncomeMultiplier(float value) { PlayerPrefs::SetFloat("incomeMultiplier", value); }
