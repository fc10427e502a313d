// The wallet and the earnings record of the game manager.
#include "core/gamemanager/GameManager.h"

using namespace engine;

float GameManager::EarningEntry::Elapsed() const { return static_cast<float>((DateTime::Now() - _time).TotalSeconds()); }

// Seam: replaced when the wallet is built.
void GameManager::EarnMoney(int, int, EarningType, Vec3, float) {}
// Seam: replaced when the wallet is built.
void GameManager::EarnMoney(int, EarningType, Vec3, float) {}
// Seam: replaced when the wallet is built.
bool GameManager::ChangeCash(int) { return false; }
// Seam: replaced when the earnings record is built.
int GameManager::CalculatePastEarnings(float, EarningType, int) { return 0; }
// Seam: replaced when passive income is built.
int GameManager::GetPassiveEarningsForFloor(int, bool) { return 0; }
// Seam: replaced when passive income is built.
int GameManager::GetTotalPassiveEarnings(bool) { return 0; }
// Seam: replaced when inactive-floor income is built.
void GameManager::StartInactiveFloorEarnings() {}
// Seam: replaced when offline earnings are built.
void GameManager::CheckOfflineEarnings() {}
// Seam: replaced when the not-enough-money warning is built.
void GameManager::ShakeMoneyUI() {}
// Seam: replaced when floating money texts are built.
void GameManager::CreateFloatingNoMoneyWarning(Vec3) {}
// Seam: replaced when the earnings wall is built.
void GameManager::ToggleDebugTextWall() {}
