#!/usr/bin/env python3
"""A small UPnP Internet gateway on the loopback interface for the tests.

    upnp_gateway.py --log FILE [--ssdp-peer-port N] [--refuse PORT ...]

Serves the device description and the WANIPConnection control actions
(AddPortMapping, DeletePortMapping, GetExternalIPAddress, GetStatusInfo,
GetSpecificPortMappingEntry) over HTTP on a free port of 127.0.0.1 and
prints the description URL as its first line on stdout.  With
--ssdp-peer-port it prints "ssdp on" (or "ssdp off: <reason>" when the
loopback interface takes no multicast) as its second line and answers SSDP searches on the multicast group
239.255.255.250:1900 joined on the loopback interface, but only those sent
from that source port, so that tests running side by side find only their
own gateway.  Each control action is appended to the log as one line:
"<action> <external port> <protocol> <internal port> <client> <description>".
AddPortMapping of a --refuse port fails with the UPnP error 718.
"""

import argparse
import http.server
import re
import socket
import struct
import sys
import threading

SERVICE = "urn:schemas-upnp-org:service:WANIPConnection:1"
EXTERNAL_IP = "198.51.100.23"
GROUP = "239.255.255.250"

DESCRIPTION = """<?xml version="1.0"?>
<root xmlns="urn:schemas-upnp-org:device-1-0">
<specVersion><major>1</major><minor>0</minor></specVersion>
<device>
<deviceType>urn:schemas-upnp-org:device:InternetGatewayDevice:1</deviceType>
<friendlyName>Test gateway</friendlyName>
<UDN>uuid:0a7e57ed-0000-4000-8000-000000000001</UDN>
<deviceList><device>
<deviceType>urn:schemas-upnp-org:device:WANDevice:1</deviceType>
<UDN>uuid:0a7e57ed-0000-4000-8000-000000000002</UDN>
<serviceList><service>
<serviceType>urn:schemas-upnp-org:service:WANCommonInterfaceConfig:1</serviceType>
<serviceId>urn:upnp-org:serviceId:WANCommonIFC1</serviceId>
<controlURL>/ctl/CmnIfCfg</controlURL><eventSubURL>/evt/CmnIfCfg</eventSubURL><SCPDURL>/WANCfg.xml</SCPDURL>
</service></serviceList>
<deviceList><device>
<deviceType>urn:schemas-upnp-org:device:WANConnectionDevice:1</deviceType>
<UDN>uuid:0a7e57ed-0000-4000-8000-000000000003</UDN>
<serviceList><service>
<serviceType>urn:schemas-upnp-org:service:WANIPConnection:1</serviceType>
<serviceId>urn:upnp-org:serviceId:WANIPConn1</serviceId>
<controlURL>/ctl/IPConn</controlURL><eventSubURL>/evt/IPConn</eventSubURL><SCPDURL>/WANIPCn.xml</SCPDURL>
</service></serviceList>
</device></deviceList>
</device></deviceList>
</device>
</root>
"""


def envelope(body):
    return ('<?xml version="1.0"?>\r\n<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/" '
            's:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"><s:Body>' + body +
            '</s:Body></s:Envelope>\r\n')


def fault(code, text):
    return envelope('<s:Fault><faultcode>s:Client</faultcode><faultstring>UPnPError</faultstring><detail>'
                    '<UPnPError xmlns="urn:schemas-upnp-org:control-1-0"><errorCode>%d</errorCode>'
                    '<errorDescription>%s</errorDescription></UPnPError></detail></s:Fault>' % (code, text))


class Gateway:
    def __init__(self, log_path, refused):
        self.log_path = log_path
        self.refused = refused
        self.mappings = {}  # (external port, protocol) -> (internal port, client, description)
        self.lock = threading.Lock()

    def log(self, words):
        with open(self.log_path, "a") as f:
            f.write(" ".join(words) + "\n")

    def act(self, action, args):
        """The reply body and HTTP status of one control action."""
        key = (args.get("NewExternalPort", ""), args.get("NewProtocol", ""))
        with self.lock:
            if action == "AddPortMapping":
                self.log([action, key[0], key[1], args.get("NewInternalPort", ""),
                          args.get("NewInternalClient", ""), args.get("NewPortMappingDescription", "")])
                old = self.mappings.get(key)
                if key[0] in self.refused or (old and old[1] != args.get("NewInternalClient")):
                    return 500, fault(718, "ConflictInMappingEntry")
                self.mappings[key] = (args.get("NewInternalPort", ""), args.get("NewInternalClient", ""),
                                      args.get("NewPortMappingDescription", ""))
                return 200, envelope('<u:AddPortMappingResponse xmlns:u="%s"/>' % SERVICE)
            if action == "DeletePortMapping":
                self.log([action, key[0], key[1]])
                if self.mappings.pop(key, None) is None:
                    return 500, fault(714, "NoSuchEntryInArray")
                return 200, envelope('<u:DeletePortMappingResponse xmlns:u="%s"/>' % SERVICE)
            if action == "GetSpecificPortMappingEntry":
                m = self.mappings.get(key)
                if m is None:
                    return 500, fault(714, "NoSuchEntryInArray")
                return 200, envelope(
                    '<u:GetSpecificPortMappingEntryResponse xmlns:u="%s"><NewInternalPort>%s</NewInternalPort>'
                    '<NewInternalClient>%s</NewInternalClient><NewEnabled>1</NewEnabled>'
                    '<NewPortMappingDescription>%s</NewPortMappingDescription><NewLeaseDuration>0'
                    '</NewLeaseDuration></u:GetSpecificPortMappingEntryResponse>' % ((SERVICE,) + m))
        if action == "GetExternalIPAddress":
            return 200, envelope('<u:GetExternalIPAddressResponse xmlns:u="%s"><NewExternalIPAddress>%s'
                                 '</NewExternalIPAddress></u:GetExternalIPAddressResponse>' % (SERVICE, EXTERNAL_IP))
        if action == "GetStatusInfo":
            return 200, envelope('<u:GetStatusInfoResponse xmlns:u="%s"><NewConnectionStatus>Connected'
                                 '</NewConnectionStatus><NewLastConnectionError>ERROR_NONE</NewLastConnectionError>'
                                 '<NewUptime>100</NewUptime></u:GetStatusInfoResponse>' % SERVICE)
        return 500, fault(401, "Invalid Action")


def make_handler(gateway):
    class Handler(http.server.BaseHTTPRequestHandler):
        def reply(self, status, body, ctype='text/xml; charset="utf-8"'):
            data = body.encode()
            self.send_response(status)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(data)

        def do_GET(self):
            if self.path == "/rootDesc.xml":
                self.reply(200, DESCRIPTION)
            else:
                self.reply(404, "")

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length).decode("utf-8", "replace")
            action = self.headers.get("SOAPAction", "").strip('"').rpartition("#")[2]
            args = dict(re.findall(r"<(New\w+)>([^<]*)</\1>", body))
            self.reply(*gateway.act(action, args))

        def log_message(self, *args):
            pass

    return Handler


def ssdp_socket():
    """The SSDP port with the multicast group joined on the loopback interface."""
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("", 1900))
    s.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP,
                 struct.pack("4s4s", socket.inet_aton(GROUP), socket.inet_aton("127.0.0.1")))
    return s


def answer_searches(s, location, peer_port):
    """Answers SSDP M-SEARCH requests from `peer_port` with the description URL."""
    while True:
        data, peer = s.recvfrom(2048)
        text = data.decode("latin-1")
        if peer[1] != peer_port or not text.startswith("M-SEARCH"):
            continue
        st = re.search(r"^ST:\s*(\S+)", text, re.M | re.I)
        st = st.group(1) if st else "upnp:rootdevice"
        s.sendto(("HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=120\r\nST: %s\r\n"
                  "USN: uuid:0a7e57ed-0000-4000-8000-000000000001::%s\r\nEXT:\r\nSERVER: Linux UPnP/1.1 test/1\r\n"
                  "LOCATION: %s\r\n\r\n" % (st, st, location)).encode(), peer)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--log", required=True)
    ap.add_argument("--ssdp-peer-port", type=int, default=0)
    ap.add_argument("--refuse", nargs="*", default=[])
    a = ap.parse_args()
    open(a.log, "w").close()
    gateway = Gateway(a.log, set(a.refuse))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler(gateway))
    location = "http://127.0.0.1:%d/rootDesc.xml" % server.server_address[1]
    print(location)
    if a.ssdp_peer_port:
        try:
            s = ssdp_socket()
            threading.Thread(target=answer_searches, args=(s, location, a.ssdp_peer_port), daemon=True).start()
            print("ssdp on")
        except OSError as e:
            print("ssdp off: %s" % e)
    sys.stdout.flush()
    server.serve_forever()


if __name__ == "__main__":
    main()
