#pragma once
// The endpoints of the maker's servers as the stand-in answers them by default, one file each
// (probe_endpoint.cpp, ...). A new endpoint adds its register function here and a call to it in
// registerStandardEndpoints. Tests replace any of them with StandInServer::handle.
namespace maker {

class StandInServer;

// "/mobcent/app/web/index.php": the page the client's network probe fetches.
void registerProbeEndpoint(StandInServer& server);

// "/server/tarnu-1.html": the sample game page; "/server/page-report": where that page reports what
// it received; "/Public/logout": back to the game page.
void registerGamePageEndpoint(StandInServer& server);

// "/images/picture.png", "/images/picture.gif", "/images/photo.jpg", "/images/gray.jpg": the
// sample images of image_files.h, whole or by byte range.
void registerImageEndpoints(StandInServer& server);

// "/hostile/intruder.html", "/ads/banner.html" and what they report to: pages of other sites that
// try to log in, log out, pay or read the login through the client (hostile_pages_endpoint.cpp).
void registerHostilePages(StandInServer& server);

// The account server's logins, guest login, SMS code and phone registration, and the codes sent for
// the sample page to show: registerAccountEndpoints in account_endpoints.h.
// WeChat's access-token service: registerWeChatTokenEndpoint in wechat_token_endpoint.h.
// The purchase's product lookup, order report and sandbox receipt check: registerOrderEndpoints in
// order_endpoints.h.

// Every endpoint above.
void registerStandardEndpoints(StandInServer& server);

}  // namespace maker
