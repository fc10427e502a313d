#include "core/gamemanager/CurrentGame.h"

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
float CurrentGame::incomeMultiplier() { return PlayerPrefs::GetFloat("incomeMultiplier", 1.f); }
void CurrentGame::setIncomeMultiplier(float value) { PlayerPrefs::SetFloat("incomeMultiplier", value); }
