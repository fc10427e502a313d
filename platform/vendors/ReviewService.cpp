#include "platform/vendors/ReviewService.h"

#include "platform/vendors/VendorPump.h"

namespace engine {

const char* ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::ServiceUnavailable: return "ServiceUnavailable";
        case ReviewErrorCode::NetworkError: return "NetworkError";
        case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
        case ReviewErrorCode::InternalError: return "InternalError";
    }
    return "?";
}

ReviewService& ReviewService::Instance() {
    static ReviewService r;
    return r;
}

void ReviewService::Reset() {
    requestError_ = launchError_ = ReviewErrorCode::NoError;
    latencyFrames_ = 1;
    grants_ = dialogs_ = 0;
    pending_.clear();
    calls_.clear();
    dialogShown.Clear();
}

std::shared_ptr<ReviewOperation> ReviewService::begin(bool launch, ReviewCallback callback) {
    calls_.push_back({VendorPump::Frame(), launch ? CallKind::Launch : CallKind::Request, ReviewErrorCode::NoError});
    auto op = std::make_shared<ReviewOperation>();
    pending_.push_back({launch, latencyFrames_, op, std::move(callback)});
    VendorPump::Ensure();
    return op;
}

std::shared_ptr<ReviewOperation> ReviewService::RequestReview(ReviewCallback callback) { return begin(false, std::move(callback)); }
std::shared_ptr<ReviewOperation> ReviewService::LaunchReview(ReviewCallback callback) { return begin(true, std::move(callback)); }

void ReviewService::Tick() {
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (--it->framesLeft <= 0) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Settled in the order asked; callbacks may start new operations (they answer on a later frame).
    for (auto& p : due) {
        ReviewErrorCode result;
        if (!p.launch) {
            result = requestError_;
            if (result == ReviewErrorCode::NoError) ++grants_;
        } else if (grants_ == 0) {
            result = ReviewErrorCode::InvalidRequest;
        } else {
            result = launchError_;
            if (result == ReviewErrorCode::NoError) --grants_;
        }
        p.op->done_ = true;
        p.op->error_ = result;
        calls_.push_back({VendorPump::Frame(), p.launch ? CallKind::LaunchDone : CallKind::RequestDone, result});
        if (p.launch && result == ReviewErrorCode::NoError) {
            ++dialogs_;
            dialogShown.Invoke();
        }
        if (p.callback) p.callback(result == ReviewErrorCode::NoError, result);
    }
}

}  // namespace engine
