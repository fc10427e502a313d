#pragma once
// Persisted switches and tickets of the running game. Every property reads and writes the
// preferences store directly.
class CurrentGame {
public:
    // "hapticState": on when 1; a missing key is written as 1 first. Setting it also switches haptic
    // feedback as a whole.
    static bool hapticState();
    static void setHapticState(bool on);
    // "money": the saved wallet. Stored as another type (a float or a text from an older or edited save, or
    // a whole number past the int range, which the store hands over as its text), it reads as the number it
    // holds, cut toward zero and kept within the int range; a text that is no number reads as 0. LoadMoney
    // reads it the same way for start-up and says so when it was not a whole int, since the next save writes
    // it back as one.
    static int money();
    static int LoadMoney();
    static void setMoney(int value);
    // "vipDayTicket", "rushTicket": boost tickets.
    static int vipDayTicket();
    static void setVipDayTicket(int value);
    static int rushTicket();
    static void setRushTicket(int value);
    // A ticket count stored below zero is damaged, not owed: each such key starts again at 0, with a
    // warning naming it. Called once at start-up, before anything shows or spends the tickets.
    static void ResetNegativeTickets();
    // "incomeMultiplier" (default 1); kept, though no rule of the game reads it.
    static float incomeMultiplier();
    static void setIncomeMultiplier(float value);
};
