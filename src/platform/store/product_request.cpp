/*
 * Runs a product lookup against the launch's store while the request keeps itself alive. start()
 * puts a shared pointer to itself in a heap cell that the store's answer closure owns and
 * selfHold_ only watches. cancel() empties that cell, and the first answer that finds it full
 * posts deliver() to the main run loop.
 */
#include "platform/store/product_request.h"

#include <utility>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/runtime/running_launch.h"
#include "platform/store/payment_queue.h"

namespace platform {

std::shared_ptr<ProductsRequest> ProductsRequest::make(std::set<std::string> productIdentifiers) {
    return std::shared_ptr<ProductsRequest>(new ProductsRequest(std::move(productIdentifiers)));
}

void ProductsRequest::start() {
    if (started_) {
        log("products request: started twice; the second start is ignored");
        return;
    }
    started_ = true;
    RunLoop& runLoop = RunLoop::main();
    // Whoever holds the answer holds the request; the first answer lets go.
    auto hold = std::make_shared<std::shared_ptr<ProductsRequest>>(shared_from_this());
    selfHold_ = hold;
    ProductAnswer answer = [hold, &runLoop](ProductsResult result) {
        // Taking the pointer out makes the answer one-shot: a second call, or one after cancel(),
        // finds the cell empty and returns.
        std::shared_ptr<ProductsRequest> request = std::exchange(*hold, nullptr);
        if (!request) return;
        runLoop.post([request, result = std::move(result)] { request->deliver(result); });
    };
    std::vector<std::string> identifiers(productIdentifiers_.begin(), productIdentifiers_.end());
    PaymentQueue::defaultQueue().store().lookUpProducts(identifiers, std::move(answer));
}

void ProductsRequest::cancel() {
    cancelled_ = true;
    // Once an answer has posted its task the cell is already empty, so here only cancelled_ stops
    // deliver().
    if (auto hold = selfHold_.lock()) hold->reset();
}

void ProductsRequest::deliver(const ProductsResult& result) {
    if (cancelled_ || !delegate_) return;
    if (const auto* error = std::get_if<StoreError>(&result)) {
        delegate_->didFail(*this, *error);
        return;
    }
    delegate_->didReceiveResponse(*this, std::get<ProductsResponse>(result));
    // The delegate may have let go of the request, or cancelled it, in its first callback.
    if (!cancelled_ && delegate_) delegate_->didFinish(*this);
}

}  // namespace platform
