<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About KVWizard</source>
        <translation>Über KVWizard</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>KVWizard Version 4.0</source>
        <translation>KVWizard Version 4.0</translation>
    </message>
    <message>
        <source>Copyright (C) 2024</source>
        <translation>Copyright (C) 2024</translation>
    </message>
</context>
<context>
    <name>CKVWizardApp</name>
    <message>
        <source>kvwizard: KVWizard needs a graphical desktop (an X11 or Wayland display) and none could be reached; without one, use kvctl, its command-line companion.</source>
        <translation>kvwizard: KVWizard benötigt eine grafische Arbeitsumgebung (eine X11- oder Wayland-Anzeige), aber keine war erreichbar; verwenden Sie ohne sie kvctl, das zugehörige Befehlszeilenprogramm.</translation>
    </message>
</context>
<context>
    <name>CKVWizardDlg</name>
    <message>
        <source>MAC address</source>
        <translation>MAC-Adresse</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Netmask</source>
        <translation>Netzmaske</translation>
    </message>
    <message>
        <source>TCP Port#</source>
        <translation>TCP-Port</translation>
    </message>
    <message>
        <source>Device Type</source>
        <translation>Gerätetyp</translation>
    </message>
    <message>
        <source>Port 1</source>
        <translation>Anschluss 1</translation>
    </message>
    <message>
        <source>Port 2</source>
        <translation>Anschluss 2</translation>
    </message>
    <message>
        <source>Port 3</source>
        <translation>Anschluss 3</translation>
    </message>
    <message>
        <source>Port 4</source>
        <translation>Anschluss 4</translation>
    </message>
    <message>
        <source>UserName:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Connection:</source>
        <translation>Verbindung:</translation>
    </message>
    <message>
        <source>NEXT</source>
        <translation>WEITER</translation>
    </message>
    <message>
        <source>EXIT</source>
        <translation>BEENDEN</translation>
    </message>
    <message>
        <source>BACK</source>
        <translation>ZURÜCK</translation>
    </message>
    <message>
        <source>WIFI</source>
        <translation>WLAN</translation>
    </message>
    <message>
        <source>VEXA MAC Address</source>
        <translation>VEXA-MAC-Adresse</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>VEXA configuration wizard</source>
        <translation>VEXA-Konfigurationsassistent</translation>
    </message>
</context>
<context>
    <name>CPopupDlg</name>
    <message>
        <source>EXIT</source>
        <translation>BEENDEN</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Wiederholen</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>&amp;About KVWizard...</source>
        <translation>&amp;Über KVWizard...</translation>
    </message>
    <message>
        <source>Windows sockets initialization failed.</source>
        <translation>Die Windows-Sockets konnten nicht initialisiert werden.</translation>
    </message>
</context>
<context>
    <name>kv::ExchangeCommand</name>
    <message>
        <source>Cannot configure device!</source>
        <translation>Gerät kann nicht konfiguriert werden!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>kv::Messages</name>
    <message>
        <source>Enter a whole number (digits only).</source>
        <translation>Geben Sie eine ganze Zahl ein (nur Ziffern).</translation>
    </message>
    <message>
        <source>Enter a number between %1 and %2.</source>
        <extracomment>%1 and %2 are the smallest and the largest number allowed.</extracomment>
        <translation>Geben Sie eine Zahl zwischen %1 und %2 ein.</translation>
    </message>
</context>
<context>
    <name>kv::Names</name>
    <message>
        <source>Digital temperature probe</source>
        <extracomment>Brand and model names (Thermo, Revco, Forma, Heraeus, MaxQ, Cryoplus, MVE Tec) and the abbreviations ULT, RTD, LN2 and CO2 stay as they are.</extracomment>
        <translation>Digitaler Temperaturfühler</translation>
    </message>
    <message>
        <source>Thermo Revco ULT freezer</source>
        <translation>Thermo Revco ULT-Gefrierschrank</translation>
    </message>
    <message>
        <source>Thermo Forma ULT freezer</source>
        <translation>Thermo Forma ULT-Gefrierschrank</translation>
    </message>
    <message>
        <source>House power probe</source>
        <translation>Netzspannungsfühler</translation>
    </message>
    <message>
        <source>Digital temperature/humidity probe</source>
        <translation>Digitaler Temperatur-/Feuchtefühler</translation>
    </message>
    <message>
        <source>Power control</source>
        <translation>Stromsteuerung</translation>
    </message>
    <message>
        <source>RTD and other probes, Thermo MaxQ</source>
        <translation>RTD- und andere Fühler, Thermo MaxQ</translation>
    </message>
    <message>
        <source>Thermo Cryoplus LN2 freezer</source>
        <translation>Thermo Cryoplus LN2-Gefriergerät</translation>
    </message>
    <message>
        <source>Thermo Forma or Heraeus incubator</source>
        <translation>Thermo Forma- oder Heraeus-Inkubator</translation>
    </message>
    <message>
        <source>MVE Tec 2000/3000 LN2 freezer</source>
        <translation>MVE Tec 2000/3000 LN2-Gefriergerät</translation>
    </message>
    <message>
        <source>Digital CO2 probe</source>
        <translation>Digitaler CO2-Fühler</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>WLAN</translation>
    </message>
    <message>
        <source>Ethernet</source>
        <translation>Ethernet</translation>
    </message>
</context>
<context>
    <name>kv::PortRules</name>
    <message>
        <source>Tcp port number cannot be 3000 or 5000-5010.</source>
        <translation>Die TCP-Portnummer darf nicht 3000 oder 5000-5010 sein.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>All port numbers must be unique.</source>
        <translation>Alle Portnummern müssen verschieden sein.</translation>
    </message>
    <message>
        <source>Tcp port# 1 duplicates with others.</source>
        <translation>TCP-Port 1 ist doppelt vergeben.</translation>
    </message>
    <message>
        <source>Tcp port# 2 duplicates with others.</source>
        <translation>TCP-Port 2 ist doppelt vergeben.</translation>
    </message>
    <message>
        <source>Tcp port# 3 duplicates with port# 4.</source>
        <translation>TCP-Port 3 und TCP-Port 4 sind gleich.</translation>
    </message>
</context>
<context>
    <name>platform::Dialog</name>
    <message>
        <source>Mi&amp;nimize</source>
        <translation>Mi&amp;nimieren</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
<context>
    <name>platform::IpAddressCtrl</name>
    <message>
        <source>%1, part %2 of 4</source>
        <extracomment>%1 names the address (its label), %2 is the field&apos;s number.</extracomment>
        <translation>%1, Teil %2 von 4</translation>
    </message>
</context>
<context>
    <name>res::Words</name>
    <message>
        <source>Check the unit</source>
        <translation>Gerät prüfen</translation>
    </message>
    <message>
        <source>The yellow LED shows that the network cable is good</source>
        <translation>Die gelbe LED zeigt, dass das Netzwerkkabel in Ordnung ist</translation>
    </message>
    <message>
        <source>The yellow LED of the unit should now be lit. If it is not, the cables are not properly connected: check the network and power cables again.</source>
        <translation>Die gelbe LED des Geräts sollte jetzt leuchten. Wenn nicht, sind die Kabel nicht richtig angeschlossen: Prüfen Sie Netzwerk- und Stromkabel noch einmal.</translation>
    </message>
    <message>
        <source>When the yellow LED is lit, press NEXT to search for units.</source>
        <translation>Wenn die gelbe LED leuchtet, klicken Sie auf WEITER, um nach Geräten zu suchen.</translation>
    </message>
    <message>
        <source>yellow LED lit:
cables are good</source>
        <translation>gelbe LED leuchtet:
Kabel in Ordnung</translation>
    </message>
    <message>
        <source>Configure the unit</source>
        <translation>Gerät konfigurieren</translation>
    </message>
    <message>
        <source>Enter its settings, then press NEXT to send them</source>
        <translation>Einstellungen eingeben, dann mit WEITER senden</translation>
    </message>
    <message>
        <source>CONFIGURATION WIZARD</source>
        <translation>KONFIGURATIONS-
ASSISTENT</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Willkommen</translation>
    </message>
    <message>
        <source>This wizard helps you configure your VEXA monitoring hardware for use on your network.</source>
        <translation>Dieser Assistent hilft Ihnen, Ihre VEXA-Überwachungshardware für Ihr Netzwerk einzurichten.</translation>
    </message>
    <message>
        <source>It finds the VEXA units on this computer&apos;s local network and sets up one unit at a time: its IP address and netmask, the TCP port and the attached equipment of each serial port, and its wireless settings.</source>
        <translation>Er findet die VEXA-Geräte im lokalen Netzwerk dieses Computers und richtet jeweils ein Gerät ein: seine IP-Adresse und Netzmaske, TCP-Port und angeschlossenes Gerät jedes seriellen Anschlusses sowie seine WLAN-Einstellungen.</translation>
    </message>
    <message>
        <source>Have the unit, its network cable and its power adapter at hand, then press NEXT to begin.</source>
        <translation>Halten Sie das Gerät, sein Netzwerkkabel und sein Netzteil bereit und klicken Sie dann auf WEITER.</translation>
    </message>
    <message>
        <source>Connect the unit to your network</source>
        <translation>Gerät mit dem Netzwerk verbinden</translation>
    </message>
    <message>
        <source>A switch or router on the same LAN as this computer</source>
        <translation>Ein Switch oder Router im selben LAN wie dieser Computer</translation>
    </message>
    <message>
        <source>This wizard configures VEXA units that are on the same local network (LAN) as this computer.</source>
        <translation>Dieser Assistent konfiguriert VEXA-Geräte, die im selben lokalen Netzwerk (LAN) sind wie dieser Computer.</translation>
    </message>
    <message>
        <source>Plug the unit&apos;s network cable into a 10/100 Ethernet switch or home router on that network.</source>
        <translation>Stecken Sie das Netzwerkkabel des Geräts in einen 10/100-Ethernet-Switch oder Heimrouter dieses Netzwerks.</translation>
    </message>
    <message>
        <source>VEXA unit</source>
        <translation>VEXA-Gerät</translation>
    </message>
    <message>
        <source>switch or router</source>
        <translation>Switch oder Router</translation>
    </message>
    <message>
        <source>this computer</source>
        <translation>dieser Computer</translation>
    </message>
    <message>
        <source>uplink</source>
        <translation>Uplink</translation>
    </message>
    <message>
        <source>Power up the unit</source>
        <translation>Gerät einschalten</translation>
    </message>
    <message>
        <source>Power adapter into the wall outlet, then watch the LEDs</source>
        <translation>Netzteil in die Steckdose stecken, dann auf die LEDs achten</translation>
    </message>
    <message>
        <source>Plug the power adapter into a wall outlet, then plug its cable into the power socket of the unit.</source>
        <translation>Stecken Sie das Netzteil in eine Steckdose und dann sein Kabel in die Strombuchse des Geräts.</translation>
    </message>
    <message>
        <source>The LEDs of the unit should light up. If the yellow LED stays dark, the network connection is at fault: check the network cable.</source>
        <translation>Die LEDs des Geräts sollten aufleuchten. Bleibt die gelbe LED dunkel, liegt es an der Netzwerkverbindung: Prüfen Sie das Netzwerkkabel.</translation>
    </message>
    <message>
        <source>wall outlet</source>
        <translation>Steckdose</translation>
    </message>
    <message>
        <source>VEXA unit: all LEDs lit</source>
        <translation>VEXA-Gerät: alle LEDs leuchten</translation>
    </message>
    <message>
        <source>to the switch</source>
        <translation>zum Switch</translation>
    </message>
    <message>
        <source>One or more units have been found</source>
        <translation>Es wurden Geräte gefunden</translation>
    </message>
    <message>
        <source>Each row is a unit that answered the search</source>
        <translation>Jede Zeile ist ein Gerät, das auf die Suche geantwortet hat</translation>
    </message>
    <message>
        <source>Select the unit you want to configure, then press NEXT.</source>
        <translation>Gerät auswählen und auf WEITER klicken.</translation>
    </message>
    <message>
        <source>Configuration completed</source>
        <translation>Konfiguration abgeschlossen</translation>
    </message>
    <message>
        <source>The unit acknowledged its new settings</source>
        <translation>Das Gerät hat seine neuen Einstellungen bestätigt</translation>
    </message>
    <message>
        <source>The unit has received its settings and acknowledged them: its configuration is completed.</source>
        <translation>Das Gerät hat seine Einstellungen erhalten und bestätigt: Seine Konfiguration ist abgeschlossen.</translation>
    </message>
    <message>
        <source>To configure further units, run this wizard again, once for each unit.</source>
        <translation>Um weitere Geräte zu konfigurieren, starten Sie diesen Assistenten erneut, einmal für jedes Gerät.</translation>
    </message>
    <message>
        <source>For cabling and first use of the unit, see the printed Quick Connect Guide that came with it.</source>
        <translation>Zur Verkabelung und Inbetriebnahme des Geräts siehe die beiliegende gedruckte Kurzanleitung (Quick Connect Guide).</translation>
    </message>
    <message>
        <source>Support line</source>
        <translation>Support-Telefon</translation>
    </message>
    <message>
        <source>Searching for units</source>
        <translation>Suche nach Geräten</translation>
    </message>
    <message>
        <source>Searching this computer&apos;s subnet for VEXA units.</source>
        <translation>Das Subnetz dieses Computers wird nach VEXA-Geräten durchsucht.</translation>
    </message>
    <message>
        <source>This takes a few seconds. Please wait.</source>
        <translation>Das dauert einige Sekunden. Bitte warten.</translation>
    </message>
    <message>
        <source>No unit found</source>
        <translation>Kein Gerät gefunden</translation>
    </message>
    <message>
        <source>No VEXA unit could be located on the network.</source>
        <translation>Im Netzwerk wurde kein VEXA-Gerät gefunden.</translation>
    </message>
    <message>
        <source>Check that the unit is powered and that its cables are connected, then press Try again.</source>
        <translation>Prüfen Sie, ob das Gerät eingeschaltet und verkabelt ist, und klicken Sie dann auf Wiederholen.</translation>
    </message>
    <message>
        <source>Step %1</source>
        <extracomment>What a screen reader says for the numeral of a step picture; %1 is the number.</extracomment>
        <translation>Schritt %1</translation>
    </message>
    <message>
        <source>STEP</source>
        <translation>SCHRITT</translation>
    </message>
</context>
</TS>
