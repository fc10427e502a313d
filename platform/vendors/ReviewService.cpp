/*
 * Simulates an in-app review flow in which a request earns a grant and a launch spends it to show
 * a dialog. Both kinds of operation go through begin, which logs them and queues them with a frame
 * countdown. Tick counts down, decides the results, and then updates the shared operation, the
 * log, the dialog event and the callback in that order.
 */
#include "platform/vendors/ReviewService.h"

#include "platform/vendors/VendorPump.h"
#include "platform/vendors/VendorSupport.h"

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

std::string ReviewService::Configure(std::string_view options) {
    // Unlike settings that build on earlier calls, these start from fixed values: "launch=error"
    // alone also puts requests back to ok and the latency to 1. Nothing is applied until the whole
    // text has parsed.
    ReviewErrorCode request = ReviewErrorCode::NoError, launch = ReviewErrorCode::NoError;
    int latency = 1;
    auto outcome = [](const std::string& value, ReviewErrorCode& out) {
        if (value == "ok") out = ReviewErrorCode::NoError;
        else if (value == "error") out = ReviewErrorCode::InternalError;
        else return false;
        return true;
    };
    for (const auto& o : ParseVendorOptions(options)) {
        if (o.key == "request") {
            if (!outcome(o.value, request)) return "review: request is ok or error";
        } else if (o.key == "launch") {
            if (!outcome(o.value, launch)) return "review: launch is ok or error";
        } else if (o.key == "latency-frames") {
            if (!ParseVendorInt(o.value, latency) || latency < 1) return "review: latency-frames needs a whole number, 1 or more";
        } else {
            return "review: unknown option '" + o.key + "'";
        }
    }
    ReviewService& r = Instance();
    r.SetRequestError(request);
    r.SetLaunchError(launch);
    r.SetLatencyFrames(latency);
    return {};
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
    // The countdown is copied here, so a later latency change does not affect operations already
    // waiting.
    pending_.push_back({launch, latencyFrames_, op, std::move(callback)});
    VendorPump::Ensure();
    return op;
}

std::shared_ptr<ReviewOperation> ReviewService::RequestReview(ReviewCallback callback) { return begin(false, std::move(callback)); }
std::shared_ptr<ReviewOperation> ReviewService::LaunchReview(ReviewCallback callback) { return begin(true, std::move(callback)); }

void ReviewService::Tick() {
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // A latency of 1 settles at the next Tick.
        if (--it->framesLeft <= 0) {
            // Taking due entries out first lets a callback add to the pending list without
            // disturbing this loop.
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
            // Configured errors are read at settling time, not when the operation began.
            result = requestError_;
            // Two successful requests allow two successful launches.
            if (result == ReviewErrorCode::NoError) ++grants_;
        } else if (grants_ == 0) {
            result = ReviewErrorCode::InvalidRequest;
        } else {
            result = launchError_;
            // A launch that fails keeps its grant, so it can be tried again without a new request.
            if (result == ReviewErrorCode::NoError) --grants_;
        }
        // The operation is completed before the event and the callback, so code polling it from
        // either one sees the final result.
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
