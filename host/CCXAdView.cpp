/*
 * Passes the banner's visibility to the host, mirroring it only on success.
 */
#include "host/CCXAdView.h"

#include "host/CXGameInBilling.h"

bool CCXAdView::SetShown(bool show) {
    const bool done = CXGameInBilling::CallHost(show ? "OnShowBanner" : "OnHideBanner", "()V");
    if (done) setVisible(show);
    return done;
}
