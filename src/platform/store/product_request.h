#pragma once
// Asks the store about a set of products. The answer comes on the main loop, never inside start():
// the response and then the finish, or the failure alone. A started request keeps itself alive
// until its last callback, so the caller may drop it at once.
//
//     auto request = ProductsRequest::make({"com.example.gems60"});
//     request->setDelegate(this);
//     request->start();
#include <memory>
#include <set>
#include <string>

#include "platform/store/payment_transaction.h"
#include "platform/store/store_backend.h"
#include "platform/store/store_product.h"

namespace platform {

class ProductsRequest;

// Not owned by the request: clear it (or cancel the request) before the delegate goes.
class ProductsRequestDelegate {
public:
    virtual ~ProductsRequestDelegate() = default;
    virtual void didReceiveResponse(ProductsRequest& request, const ProductsResponse& response) = 0;
    virtual void didFail(ProductsRequest& request, const StoreError& error) {
        (void)request;
        (void)error;
    }
    virtual void didFinish(ProductsRequest& request) { (void)request; }
};

class ProductsRequest : public std::enable_shared_from_this<ProductsRequest> {
public:
    static std::shared_ptr<ProductsRequest> make(std::set<std::string> productIdentifiers);

    const std::set<std::string>& productIdentifiers() const { return productIdentifiers_; }
    ProductsRequestDelegate* delegate() const { return delegate_; }
    void setDelegate(ProductsRequestDelegate* delegate) { delegate_ = delegate; }

    // Asks the running launch's store; a second start does nothing.
    void start();
    // The delegate hears nothing more, and the request lets go of itself.
    void cancel();

private:
    explicit ProductsRequest(std::set<std::string> productIdentifiers)
        : productIdentifiers_(std::move(productIdentifiers)) {}
    void deliver(const ProductsResult& result);

    std::set<std::string> productIdentifiers_;
    ProductsRequestDelegate* delegate_ = nullptr;
    bool started_ = false;
    bool cancelled_ = false;
    // The hold a started request has on itself until it is answered or cancelled.
    std::weak_ptr<std::shared_ptr<ProductsRequest>> selfHold_;
};

}  // namespace platform
