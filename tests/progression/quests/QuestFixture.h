/*
 * Gives every quest test an empty start: preferences and quest data are dropped before and after
 * the test, and the catalogue is filled in code rather than loaded. Tests put quests in through
 * Catalogue(), change counters through QuestsController and read the saved JSON with Stored().
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Random.h"
#include "progression/quests/QuestsController.h"

// A fresh preferences store and quest store per test, with a catalogue set in code.
class QuestStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::SetStore(nullptr);
        QuestsController::Unload();
        // Data() after Unload brings in the shipped catalogue, so it is overwritten here before a
        // test can see it.
        QuestsController::Data().questsContainer = QuestsContainer{};
    }
    void TearDown() override {
        QuestsController::Unload();
        engine::PlayerPrefs::SetStore(nullptr);
    }
    // A new launch: the record is read again from the preferences (and the dailies rolled).
    void Relaunch() {
        // A copy, because the catalogue must survive Unload and be back in place before the record
        // is next read: the roll on loading draws from it.
        QuestsContainer catalogue = QuestsController::Data().questsContainer;
        QuestsController::Unload();
        QuestsController::Data().questsContainer = catalogue;
    }
    static QuestDefiniton Quest(std::string id, std::string formula, int goal, std::string condition = "") {
        QuestDefiniton q;
        q.id = std::move(id);
        q.formula = std::move(formula);
        q.goal = goal;
        q.dependencyCondition = std::move(condition);
        return q;
    }
    static DailyQuestDefiniton Daily(std::string id, int weight, std::string condition = "") {
        DailyQuestDefiniton q;
        q.id = std::move(id);
        q.formula = "1";
        q.goal = 1;
        q.weight = weight;
        q.dependencyCondition = std::move(condition);
        return q;
    }
    static QuestsContainer& Catalogue() { return QuestsController::Data().questsContainer; }
    static std::string Stored() { return engine::PlayerPrefs::GetString(QuestsController::QuestDataKey, "<none>"); }
};
