#pragma once
// The app store's in-app review: first request a review flow, then launch it. Both answer
// asynchronously, `latencyFrames` frames later (at least 1), through a callback and through the
// returned operation (which a routine can wait on with WaitFor). The outcome of each step is
// settable; a launch without an unused successful request fails with InvalidRequest. A successful
// launch is when the store's dialog shows (`dialogShown`); whatever the user does there, it
// reports success.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Event.h"

namespace engine {

enum class ReviewErrorCode { NoError = 0, ServiceUnavailable, NetworkError, InvalidRequest, InternalError };
const char* ReviewErrorCodeName(ReviewErrorCode code);

using ReviewCallback = std::function<void(bool ok, ReviewErrorCode error)>;

class ReviewOperation {
public:
    bool isDone() const { return done_; }
    bool ok() const { return done_ && error_ == ReviewErrorCode::NoError; }
    ReviewErrorCode error() const { return error_; }

private:
    friend class ReviewService;
    bool done_ = false;
    ReviewErrorCode error_ = ReviewErrorCode::NoError;
};

class ReviewService {
public:
    enum class CallKind { Request, Launch, RequestDone, LaunchDone };
    struct Call {
        int frame = 0;
        CallKind kind = CallKind::Request;
        ReviewErrorCode result = ReviewErrorCode::NoError;  // for the Done entries
    };

    static ReviewService& Instance();
    // Applies "request=ok|error,launch=ok|error,latency-frames=N" (an error answers InternalError).
    // Returns the problem, or nothing.
    static std::string Configure(std::string_view options);
    // Back to a fresh state: every step succeeds after one frame, nothing pending or recorded (tests).
    void Reset();

    std::shared_ptr<ReviewOperation> RequestReview(ReviewCallback callback = {});
    std::shared_ptr<ReviewOperation> LaunchReview(ReviewCallback callback = {});

    void SetRequestError(ReviewErrorCode code) { requestError_ = code; }
    void SetLaunchError(ReviewErrorCode code) { launchError_ = code; }
    void SetLatencyFrames(int frames) { latencyFrames_ = frames < 1 ? 1 : frames; }

    const std::vector<Call>& calls() const { return calls_; }
    int pendingCount() const { return static_cast<int>(pending_.size()); }
    int dialogsShown() const { return dialogs_; }
    Event<> dialogShown;

    // Once per frame (VendorPump): completes the operations that are due.
    void Tick();

private:
    struct Pending {
        bool launch;
        int framesLeft;
        std::shared_ptr<ReviewOperation> op;
        ReviewCallback callback;
    };
    std::shared_ptr<ReviewOperation> begin(bool launch, ReviewCallback callback);

    ReviewErrorCode requestError_ = ReviewErrorCode::NoError;
    ReviewErrorCode launchError_ = ReviewErrorCode::NoError;
    int latencyFrames_ = 1;
    int grants_ = 0;  // successful requests not launched yet
    int dialogs_ = 0;
    std::vector<Pending> pending_;
    std::vector<Call> calls_;
};

}  // namespace engine
