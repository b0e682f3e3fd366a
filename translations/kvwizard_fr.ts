<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About KVWizard</source>
        <translation>À propos de KVWizard</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>KVWizard Version 4.0</source>
        <translation>KVWizard version 4.0</translation>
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
        <translation>kvwizard&#xa0;: KVWizard a besoin d’un bureau graphique (un affichage X11 ou Wayland) et aucun n’a pu être joint&#xa0;; sans bureau, utilisez kvctl, son compagnon en ligne de commande.</translation>
    </message>
</context>
<context>
    <name>CKVWizardDlg</name>
    <message>
        <source>MAC address</source>
        <translation>Adresse MAC</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>Adresse IP</translation>
    </message>
    <message>
        <source>Netmask</source>
        <translation>Masque réseau</translation>
    </message>
    <message>
        <source>TCP Port#</source>
        <translation>Port TCP</translation>
    </message>
    <message>
        <source>Device Type</source>
        <translation>Type d’équipement</translation>
    </message>
    <message>
        <source>Port 1</source>
        <translation>Port 1</translation>
    </message>
    <message>
        <source>Port 2</source>
        <translation>Port 2</translation>
    </message>
    <message>
        <source>Port 3</source>
        <translation>Port 3</translation>
    </message>
    <message>
        <source>Port 4</source>
        <translation>Port 4</translation>
    </message>
    <message>
        <source>UserName:</source>
        <translation>Utilisateur&#xa0;:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Mot de passe&#xa0;:</translation>
    </message>
    <message>
        <source>Connection:</source>
        <translation>Connexion&#xa0;:</translation>
    </message>
    <message>
        <source>NEXT</source>
        <translation>SUIVANT</translation>
    </message>
    <message>
        <source>EXIT</source>
        <translation>QUITTER</translation>
    </message>
    <message>
        <source>BACK</source>
        <translation>RETOUR</translation>
    </message>
    <message>
        <source>WIFI</source>
        <translation>WI-FI</translation>
    </message>
    <message>
        <source>VEXA MAC Address</source>
        <translation>Adresse MAC VEXA</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Micrologiciel</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Adresse IP</translation>
    </message>
    <message>
        <source>VEXA configuration wizard</source>
        <translation>Assistant de configuration VEXA</translation>
    </message>
</context>
<context>
    <name>CPopupDlg</name>
    <message>
        <source>EXIT</source>
        <translation>QUITTER</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Réessayer</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>&amp;About KVWizard...</source>
        <translation>&amp;À propos de KVWizard...</translation>
    </message>
    <message>
        <source>Windows sockets initialization failed.</source>
        <translation>L’initialisation des sockets Windows a échoué.</translation>
    </message>
</context>
<context>
    <name>kv::ExchangeCommand</name>
    <message>
        <source>Cannot configure device!</source>
        <translation>Impossible de configurer le boîtier&#xa0;!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
</context>
<context>
    <name>kv::Messages</name>
    <message>
        <source>Enter a whole number (digits only).</source>
        <translation>Saisissez un nombre entier (chiffres uniquement).</translation>
    </message>
    <message>
        <source>Enter a number between %1 and %2.</source>
        <extracomment>%1 and %2 are the smallest and the largest number allowed.</extracomment>
        <translation>Saisissez un nombre entre %1 et %2.</translation>
    </message>
</context>
<context>
    <name>kv::Names</name>
    <message>
        <source>Digital temperature probe</source>
        <extracomment>Brand and model names (Thermo, Revco, Forma, Heraeus, MaxQ, Cryoplus, MVE Tec) and the abbreviations ULT, RTD, LN2 and CO2 stay as they are.</extracomment>
        <translation>Sonde de température numérique</translation>
    </message>
    <message>
        <source>Thermo Revco ULT freezer</source>
        <translation>Congélateur ULT Thermo Revco</translation>
    </message>
    <message>
        <source>Thermo Forma ULT freezer</source>
        <translation>Congélateur ULT Thermo Forma</translation>
    </message>
    <message>
        <source>House power probe</source>
        <translation>Sonde de tension secteur</translation>
    </message>
    <message>
        <source>Digital temperature/humidity probe</source>
        <translation>Sonde numérique température/humidité</translation>
    </message>
    <message>
        <source>Power control</source>
        <translation>Commande d’alimentation</translation>
    </message>
    <message>
        <source>RTD and other probes, Thermo MaxQ</source>
        <translation>Sondes RTD et autres, Thermo MaxQ</translation>
    </message>
    <message>
        <source>Thermo Cryoplus LN2 freezer</source>
        <translation>Congélateur LN2 Thermo Cryoplus</translation>
    </message>
    <message>
        <source>Thermo Forma or Heraeus incubator</source>
        <translation>Incubateur Thermo Forma ou Heraeus</translation>
    </message>
    <message>
        <source>MVE Tec 2000/3000 LN2 freezer</source>
        <translation>Congélateur LN2 MVE Tec 2000/3000</translation>
    </message>
    <message>
        <source>Digital CO2 probe</source>
        <translation>Sonde de CO2 numérique</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>Sans fil</translation>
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
        <translation>Le numéro de port TCP ne peut être ni 3000 ni 5000-5010.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>All port numbers must be unique.</source>
        <translation>Tous les numéros de port doivent être différents.</translation>
    </message>
    <message>
        <source>Tcp port# 1 duplicates with others.</source>
        <translation>Le port TCP 1 est identique à un autre.</translation>
    </message>
    <message>
        <source>Tcp port# 2 duplicates with others.</source>
        <translation>Le port TCP 2 est identique à un autre.</translation>
    </message>
    <message>
        <source>Tcp port# 3 duplicates with port# 4.</source>
        <translation>Le port TCP 3 est identique au port TCP 4.</translation>
    </message>
</context>
<context>
    <name>platform::Dialog</name>
    <message>
        <source>Mi&amp;nimize</source>
        <translation>Ré&amp;duire</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
</context>
<context>
    <name>platform::IpAddressCtrl</name>
    <message>
        <source>%1, part %2 of 4</source>
        <extracomment>%1 names the address (its label), %2 is the field&apos;s number.</extracomment>
        <translation>%1, partie %2 sur 4</translation>
    </message>
</context>
<context>
    <name>res::Words</name>
    <message>
        <source>Check the unit</source>
        <translation>Vérifier le boîtier</translation>
    </message>
    <message>
        <source>The yellow LED shows that the network cable is good</source>
        <translation>Le voyant jaune indique que le câble réseau est bon</translation>
    </message>
    <message>
        <source>The yellow LED of the unit should now be lit. If it is not, the cables are not properly connected: check the network and power cables again.</source>
        <translation>Le voyant jaune du boîtier devrait maintenant être allumé. Sinon, les câbles sont mal branchés&#xa0;: vérifiez à nouveau les câbles réseau et d’alimentation.</translation>
    </message>
    <message>
        <source>When the yellow LED is lit, press NEXT to search for units.</source>
        <translation>Quand le voyant jaune est allumé, cliquez sur SUIVANT pour rechercher les boîtiers.</translation>
    </message>
    <message>
        <source>yellow LED lit:
cables are good</source>
        <translation>voyant jaune allumé&#xa0;:
câbles corrects</translation>
    </message>
    <message>
        <source>Configure the unit</source>
        <translation>Configurer le boîtier</translation>
    </message>
    <message>
        <source>Enter its settings, then press NEXT to send them</source>
        <translation>Saisissez ses paramètres, puis cliquez sur SUIVANT pour les envoyer</translation>
    </message>
    <message>
        <source>CONFIGURATION WIZARD</source>
        <translation>ASSISTANT DE CONFIGURATION</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Bienvenue</translation>
    </message>
    <message>
        <source>This wizard helps you configure your VEXA monitoring hardware for use on your network.</source>
        <translation>Cet assistant vous aide à configurer votre matériel de surveillance VEXA pour votre réseau.</translation>
    </message>
    <message>
        <source>It finds the VEXA units on this computer&apos;s local network and sets up one unit at a time: its IP address and netmask, the TCP port and the attached equipment of each serial port, and its wireless settings.</source>
        <translation>Il trouve les boîtiers VEXA du réseau local de cet ordinateur et configure un boîtier à la fois&#xa0;: son adresse IP et son masque réseau, le port TCP et l’équipement raccordé de chaque port série, et ses paramètres sans fil.</translation>
    </message>
    <message>
        <source>Have the unit, its network cable and its power adapter at hand, then press NEXT to begin.</source>
        <translation>Gardez à portée de main le boîtier, son câble réseau et son adaptateur secteur, puis cliquez sur SUIVANT pour commencer.</translation>
    </message>
    <message>
        <source>Connect the unit to your network</source>
        <translation>Raccordez le boîtier au réseau</translation>
    </message>
    <message>
        <source>A switch or router on the same LAN as this computer</source>
        <translation>Un switch ou un routeur du même LAN que cet ordinateur</translation>
    </message>
    <message>
        <source>This wizard configures VEXA units that are on the same local network (LAN) as this computer.</source>
        <translation>Cet assistant configure les boîtiers VEXA situés sur le même réseau local (LAN) que cet ordinateur.</translation>
    </message>
    <message>
        <source>Plug the unit&apos;s network cable into a 10/100 Ethernet switch or home router on that network.</source>
        <translation>Branchez le câble réseau du boîtier sur un switch Ethernet 10/100 ou un routeur domestique de ce réseau.</translation>
    </message>
    <message>
        <source>VEXA unit</source>
        <translation>boîtier VEXA</translation>
    </message>
    <message>
        <source>switch or router</source>
        <translation>switch ou routeur</translation>
    </message>
    <message>
        <source>this computer</source>
        <translation>cet ordinateur</translation>
    </message>
    <message>
        <source>uplink</source>
        <translation>liaison montante</translation>
    </message>
    <message>
        <source>Power up the unit</source>
        <translation>Mettez le boîtier sous tension</translation>
    </message>
    <message>
        <source>Power adapter into the wall outlet, then watch the LEDs</source>
        <translation>L’adaptateur secteur dans la prise murale, puis observez les voyants</translation>
    </message>
    <message>
        <source>Plug the power adapter into a wall outlet, then plug its cable into the power socket of the unit.</source>
        <translation>Branchez l’adaptateur secteur sur une prise murale, puis son câble sur la prise d’alimentation du boîtier.</translation>
    </message>
    <message>
        <source>The LEDs of the unit should light up. If the yellow LED stays dark, the network connection is at fault: check the network cable.</source>
        <translation>Les voyants du boîtier doivent s’allumer. Si le voyant jaune reste éteint, la connexion réseau est en cause&#xa0;: vérifiez le câble réseau.</translation>
    </message>
    <message>
        <source>wall outlet</source>
        <translation>prise murale</translation>
    </message>
    <message>
        <source>VEXA unit: all LEDs lit</source>
        <translation>boîtier VEXA&#xa0;: tous les voyants allumés</translation>
    </message>
    <message>
        <source>to the switch</source>
        <translation>vers le switch</translation>
    </message>
    <message>
        <source>One or more units have been found</source>
        <translation>Des boîtiers ont été trouvés</translation>
    </message>
    <message>
        <source>Each row is a unit that answered the search</source>
        <translation>Chaque ligne est un boîtier qui a répondu à la recherche</translation>
    </message>
    <message>
        <source>Select the unit you want to configure, then press NEXT.</source>
        <translation>Sélectionnez le boîtier à configurer, puis cliquez sur SUIVANT.</translation>
    </message>
    <message>
        <source>Configuration completed</source>
        <translation>Configuration terminée</translation>
    </message>
    <message>
        <source>The unit acknowledged its new settings</source>
        <translation>Le boîtier a confirmé ses nouveaux paramètres</translation>
    </message>
    <message>
        <source>The unit has received its settings and acknowledged them: its configuration is completed.</source>
        <translation>Le boîtier a reçu ses paramètres et les a confirmés&#xa0;: sa configuration est terminée.</translation>
    </message>
    <message>
        <source>To configure further units, run this wizard again, once for each unit.</source>
        <translation>Pour configurer d’autres boîtiers, relancez cet assistant, une fois pour chaque boîtier.</translation>
    </message>
    <message>
        <source>For cabling and first use of the unit, see the printed Quick Connect Guide that came with it.</source>
        <translation>Pour le câblage et la mise en service du boîtier, consultez le Quick Connect Guide imprimé qui l’accompagne.</translation>
    </message>
    <message>
        <source>Support line</source>
        <translation>Assistance téléphonique</translation>
    </message>
    <message>
        <source>Searching for units</source>
        <translation>Recherche des boîtiers</translation>
    </message>
    <message>
        <source>Searching this computer&apos;s subnet for VEXA units.</source>
        <translation>Recherche de boîtiers VEXA sur le sous-réseau de cet ordinateur.</translation>
    </message>
    <message>
        <source>This takes a few seconds. Please wait.</source>
        <translation>Cela prend quelques secondes. Veuillez patienter.</translation>
    </message>
    <message>
        <source>No unit found</source>
        <translation>Aucun boîtier trouvé</translation>
    </message>
    <message>
        <source>No VEXA unit could be located on the network.</source>
        <translation>Aucun boîtier VEXA n’a été trouvé sur le réseau.</translation>
    </message>
    <message>
        <source>Check that the unit is powered and that its cables are connected, then press Try again.</source>
        <translation>Vérifiez que le boîtier est sous tension et que ses câbles sont branchés, puis cliquez sur Réessayer.</translation>
    </message>
    <message>
        <source>Step %1</source>
        <extracomment>What a screen reader says for the numeral of a step picture; %1 is the number.</extracomment>
        <translation>Étape %1</translation>
    </message>
    <message>
        <source>STEP</source>
        <translation>ÉTAPE</translation>
    </message>
</context>
</TS>
