#include "pay/vorn_pay.h"

// To be completed with the purchase flow: observing the payment queue starts here.
void VornPay::initPayWithDelegate(VornPayDelegate* delegate) { vornPayDelegate_ = delegate; }

void VornPay::removeObserver() {}
