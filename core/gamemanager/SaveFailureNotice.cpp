/*
 * Builds the player's message by joining a fixed lead-in to a reason picked from the failure's
 * kind. The same constants are registered with the UI texts during static initialisation, so a
 * reason added to the switch must join that list too.
 */
#include "core/gamemanager/SaveFailureNotice.h"

#include "platform/ui/UiTexts.h"

namespace gamemanager {
namespace {
using Kind = engine::SaveFailure::Kind;

constexpr const char* kCannotSave = "进度无法保存：";
constexpr const char* kReadOnly = "存档文件只读";
constexpr const char* kDiskFull = "磁盘已满";
constexpr const char* kInUse = "存档被其他程序占用";
constexpr const char* kNoFile = "存档文件无法打开";
constexpr const char* kOther = "写入存档时出错";
// The window's font holds only the glyphs it is told about.
const bool kTexts = engine::UiTexts::Register({kCannotSave, kReadOnly, kDiskFull, kInUse, kNoFile, kOther});

const char* reason(Kind kind) {
    switch (kind) {
        case Kind::ReadOnly: return kReadOnly;
        case Kind::DiskFull: return kDiskFull;
        case Kind::InUse: return kInUse;
        case Kind::NoFile: return kNoFile;
        // A kind without a case of its own still gets a message, the general one.
        default: return kOther;
    }
}
}  // namespace

std::string SaveFailureMessage(const engine::SaveFailure& failure) {
    return std::string(kCannotSave) + reason(failure.kind);
}

}  // namespace gamemanager
