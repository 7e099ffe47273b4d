// What is believed of a device that claims to be the router, and how its replies are read.
#include "core/router/gatewaytrust.h"
#include "core/router/httpreply.h"

#include <gtest/gtest.h>

using namespace plimb::router;

namespace {

TEST(GatewayTrust, UrlsOnlyOnTheGatewayItself) {
    const std::string gw = "192.168.77.1", desc = "http://192.168.77.1:5000/rootDesc.xml";
    const struct Row {
        const char* control;
        bool ok;
    } rows[] = {
        {"http://192.168.77.1:5000/ctl/IPConn", true},
        {"HTTP://192.168.77.1/ctl", true},       // port 80 and the scheme in capitals
        {"http://192.168.77.9:5000/ctl", false}, // another LAN computer
        {"http://127.0.0.1:5000/ctl", false},
        {"http://192.168.77.1:7772/ctl", false}, // the game's own port
        {"http://192.168.77.1:65536/ctl", false},
        {"http://192.168.77.1:5000@127.0.0.1:7772/ctl", false},
        {"http://router.lan:5000/ctl", false}, // a name to look up
        {"https://192.168.77.1/ctl", false},
        {"http://192.168.77.1:5000/a b", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(acceptableControlUrl(r.control, desc, 7772), r.ok) << r.control;
    EXPECT_TRUE(trustedDescriptionUrl(desc, gw));
    EXPECT_FALSE(trustedDescriptionUrl("http://192.168.77.9:5000/rootDesc.xml", gw));
    EXPECT_FALSE(trustedDescriptionUrl(desc, ""));
    EXPECT_FALSE(acceptableControlUrl("http://127.0.0.1:5000/ctl", "http://127.0.0.1:5000/d.xml", 7772));
    EXPECT_EQ(parseHttpUrl("http://10.0.0.1"), (HttpUrl{"10.0.0.1", 80, "/"}));
    for (const char* bad : {"<a href=x>y</a>", "1.2.3", "1.2.3.4.", "256.1.1.1", "1.2.3.4 ", "-1.2.3.4"})
        EXPECT_FALSE(isIpv4Address(bad)) << bad;
}

TEST(GatewayTrust, DefaultRouteOfLowestMetric) {
    const std::string head =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const struct Row {
        const char* table;
        const char* gateway;
    } rows[] = {
        {"eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
         "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
         "192.168.0.1"},
        {"eth0\t00000000\t0100A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
         "wlan0\t00000000\t014DA8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n",
         "192.168.77.1"},
        {"eth0\t00000000\t0100A8C0\t0001\t0\t0\t100\t00000000\t0\t0\t0\n", ""}, // not via a gateway
        {"eth0\t0000A8C0\t0100A8C0\t0003\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", ""}, // not the default
        {"eth0\t00000000\tzz\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", ""},
        {"", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(defaultGateway(head + r.table), r.gateway) << r.table;
}

TEST(HttpReplies, LengthsChunksAndSoapValues) {
    using S = HttpReply::State;
    const struct Row {
        const char* raw;
        bool ended;
        S state;
        const char* body;
    } rows[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabcdef", false, S::Complete, "abc"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc", true, S::Bad, ""},
        {"HTTP/1.0 500 Internal\r\n\r\nabc", true, S::Complete, "abc"},
        {"HTTP/1.1 200 OK\r\ntransfer-encoding: Chunked\r\n\r\n3;x\r\nabc\r\n2\r\nde\r\n0\r\n\r\n", false,
         S::Complete, "abcde"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n", true, S::Bad, ""},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false, S::Bad, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, S::Bad, ""},
        {"SSH-2.0-OpenSSH\r\n\r\n", false, S::Bad, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.raw);
        const HttpReply got = parseHttpReply(r.raw, r.ended);
        EXPECT_EQ(got.state, r.state);
        EXPECT_EQ(got.body, r.body);
    }
    const std::string soap =
        "<s:Body><u:R><NewExternalIPAddress> 203.0.113.5 </NewExternalIPAddress>"
        "<NewEnabled/><Bad><a href=x>y</a></Bad><errorCode>718</errorCode></u:R></s:Body>";
    EXPECT_EQ(elementText(soap, "NewExternalIPAddress"), "203.0.113.5");
    EXPECT_EQ(elementText(soap, "NewEnabled"), "");
    EXPECT_EQ(elementText(soap, "errorCode"), "718");
    EXPECT_EQ(elementText(soap, "Bad"), std::nullopt);
    EXPECT_EQ(elementText(soap, "Missing"), std::nullopt);
}

} // namespace
