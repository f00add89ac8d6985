#pragma once
// The in-app purchase object: observes the payment queue, buys the product the page asked for and
// reports the order. To be completed with the purchase flow; for now it holds its delegate only.
#include <cstdint>

#include <nlohmann/json.hpp>

// Told of a reported order or of a failure. Never owned by the purchase object.
class VornPayDelegate {
public:
    virtual ~VornPayDelegate() = default;
    // The order server's "data".
    virtual void vornPaySuccess(std::int64_t data) = 0;
    // {"status": decimal text, "info": message (absent when none)}.
    virtual void vornPayError(const nlohmann::json& /*payErrorInfo*/) {}
};

class VornPay {
public:
    VornPay() = default;
    VornPay(const VornPay&) = delete;
    VornPay& operator=(const VornPay&) = delete;

    // Keeps the delegate (not owned) and starts observing the payment queue.
    void initPayWithDelegate(VornPayDelegate* delegate);
    // Stops observing the payment queue.
    void removeObserver();

    VornPayDelegate* vornPayDelegate() const { return vornPayDelegate_; }
    void setVornPayDelegate(VornPayDelegate* delegate) { vornPayDelegate_ = delegate; }

private:
    VornPayDelegate* vornPayDelegate_ = nullptr;
};
