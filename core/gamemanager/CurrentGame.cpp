#include "core/gamemanager/CurrentGame.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/vendors/Haptics.h"

using engine::PlayerPrefs;

bool CurrentGame::hapticState() {
    if (!PlayerPrefs::HasKey("hapticState")) PlayerPrefs::SetInt("hapticState", 1);
    return PlayerPrefs::GetInt("hapticState", 1) == 1;
}

void CurrentGame::setHapticState(bool on) {
    PlayerPrefs::SetInt("hapticState", on ? 1 : 0);
    engine::Haptics::Instance().setEnabled(on);
}

int CurrentGame::money() { return PlayerPrefs::GetInt("money", 0); }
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
