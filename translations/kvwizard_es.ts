<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About KVWizard</source>
        <translation>Acerca de KVWizard</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>KVWizard Version 4.0</source>
        <translation>KVWizard versión 4.0</translation>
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
        <translation>kvwizard: KVWizard necesita un escritorio gráfico (una pantalla X11 o Wayland) y no se pudo acceder a ninguno; sin él, use kvctl, su compañero de línea de comandos.</translation>
    </message>
</context>
<context>
    <name>CKVWizardDlg</name>
    <message>
        <source>MAC address</source>
        <translation>Dirección MAC</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>Dirección IP</translation>
    </message>
    <message>
        <source>Netmask</source>
        <translation>Máscara de red</translation>
    </message>
    <message>
        <source>TCP Port#</source>
        <translation>Puerto TCP</translation>
    </message>
    <message>
        <source>Device Type</source>
        <translation>Tipo de equipo</translation>
    </message>
    <message>
        <source>Port 1</source>
        <translation>Puerto 1</translation>
    </message>
    <message>
        <source>Port 2</source>
        <translation>Puerto 2</translation>
    </message>
    <message>
        <source>Port 3</source>
        <translation>Puerto 3</translation>
    </message>
    <message>
        <source>Port 4</source>
        <translation>Puerto 4</translation>
    </message>
    <message>
        <source>UserName:</source>
        <translation>Usuario:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Contraseña:</translation>
    </message>
    <message>
        <source>Connection:</source>
        <translation>Conexión:</translation>
    </message>
    <message>
        <source>NEXT</source>
        <translation>SIGUIENTE</translation>
    </message>
    <message>
        <source>EXIT</source>
        <translation>SALIR</translation>
    </message>
    <message>
        <source>BACK</source>
        <translation>ATRÁS</translation>
    </message>
    <message>
        <source>WIFI</source>
        <translation>WIFI</translation>
    </message>
    <message>
        <source>VEXA MAC Address</source>
        <translation>Dirección MAC VEXA</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Dirección IP</translation>
    </message>
    <message>
        <source>VEXA configuration wizard</source>
        <translation>Asistente de configuración de VEXA</translation>
    </message>
</context>
<context>
    <name>CPopupDlg</name>
    <message>
        <source>EXIT</source>
        <translation>SALIR</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Reintentar</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>&amp;About KVWizard...</source>
        <translation>&amp;Acerca de KVWizard...</translation>
    </message>
    <message>
        <source>Windows sockets initialization failed.</source>
        <translation>Error al inicializar los sockets de Windows.</translation>
    </message>
</context>
<context>
    <name>kv::ExchangeCommand</name>
    <message>
        <source>Cannot configure device!</source>
        <translation>¡No se puede configurar la unidad!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>kv::Messages</name>
    <message>
        <source>Enter a whole number (digits only).</source>
        <translation>Introduzca un número entero (solo dígitos).</translation>
    </message>
    <message>
        <source>Enter a number between %1 and %2.</source>
        <extracomment>%1 and %2 are the smallest and the largest number allowed.</extracomment>
        <translation>Introduzca un número entre %1 y %2.</translation>
    </message>
</context>
<context>
    <name>kv::Names</name>
    <message>
        <source>Digital temperature probe</source>
        <extracomment>Brand and model names (Thermo, Revco, Forma, Heraeus, MaxQ, Cryoplus, MVE Tec) and the abbreviations ULT, RTD, LN2 and CO2 stay as they are.</extracomment>
        <translation>Sonda de temperatura digital</translation>
    </message>
    <message>
        <source>Thermo Revco ULT freezer</source>
        <translation>Congelador ULT Thermo Revco</translation>
    </message>
    <message>
        <source>Thermo Forma ULT freezer</source>
        <translation>Congelador ULT Thermo Forma</translation>
    </message>
    <message>
        <source>House power probe</source>
        <translation>Sonda de tensión de red</translation>
    </message>
    <message>
        <source>Digital temperature/humidity probe</source>
        <translation>Sonda digital de temperatura/humedad</translation>
    </message>
    <message>
        <source>Power control</source>
        <translation>Control de alimentación</translation>
    </message>
    <message>
        <source>RTD and other probes, Thermo MaxQ</source>
        <translation>Sondas RTD y otras, Thermo MaxQ</translation>
    </message>
    <message>
        <source>Thermo Cryoplus LN2 freezer</source>
        <translation>Congelador de LN2 Thermo Cryoplus</translation>
    </message>
    <message>
        <source>Thermo Forma or Heraeus incubator</source>
        <translation>Incubadora Thermo Forma o Heraeus</translation>
    </message>
    <message>
        <source>MVE Tec 2000/3000 LN2 freezer</source>
        <translation>Congelador de LN2 MVE Tec 2000/3000</translation>
    </message>
    <message>
        <source>Digital CO2 probe</source>
        <translation>Sonda digital de CO2</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>Inalámbrica</translation>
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
        <translation>El número de puerto TCP no puede ser 3000 ni 5000-5010.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>All port numbers must be unique.</source>
        <translation>Todos los números de puerto deben ser distintos.</translation>
    </message>
    <message>
        <source>Tcp port# 1 duplicates with others.</source>
        <translation>El puerto TCP 1 coincide con otro.</translation>
    </message>
    <message>
        <source>Tcp port# 2 duplicates with others.</source>
        <translation>El puerto TCP 2 coincide con otro.</translation>
    </message>
    <message>
        <source>Tcp port# 3 duplicates with port# 4.</source>
        <translation>El puerto TCP 3 coincide con el puerto TCP 4.</translation>
    </message>
</context>
<context>
    <name>platform::Dialog</name>
    <message>
        <source>Mi&amp;nimize</source>
        <translation>Mi&amp;nimizar</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Cerrar</translation>
    </message>
</context>
<context>
    <name>platform::IpAddressCtrl</name>
    <message>
        <source>%1, part %2 of 4</source>
        <extracomment>%1 names the address (its label), %2 is the field&apos;s number.</extracomment>
        <translation>%1, parte %2 de 4</translation>
    </message>
</context>
<context>
    <name>res::Words</name>
    <message>
        <source>Check the unit</source>
        <translation>Compruebe la unidad</translation>
    </message>
    <message>
        <source>The yellow LED shows that the network cable is good</source>
        <translation>El LED amarillo indica que el cable de red está bien</translation>
    </message>
    <message>
        <source>The yellow LED of the unit should now be lit. If it is not, the cables are not properly connected: check the network and power cables again.</source>
        <translation>El LED amarillo de la unidad debería estar encendido. Si no lo está, los cables no están bien conectados: revise de nuevo los cables de red y de alimentación.</translation>
    </message>
    <message>
        <source>When the yellow LED is lit, press NEXT to search for units.</source>
        <translation>Cuando el LED amarillo esté encendido, pulse SIGUIENTE para buscar unidades.</translation>
    </message>
    <message>
        <source>yellow LED lit:
cables are good</source>
        <translation>LED amarillo encendido:
cables correctos</translation>
    </message>
    <message>
        <source>Configure the unit</source>
        <translation>Configure la unidad</translation>
    </message>
    <message>
        <source>Enter its settings, then press NEXT to send them</source>
        <translation>Introduzca sus ajustes y pulse SIGUIENTE para enviarlos</translation>
    </message>
    <message>
        <source>CONFIGURATION WIZARD</source>
        <translation>ASISTENTE DE CONFIGURACIÓN</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Bienvenido</translation>
    </message>
    <message>
        <source>This wizard helps you configure your VEXA monitoring hardware for use on your network.</source>
        <translation>Este asistente le ayuda a configurar su hardware de supervisión VEXA para usarlo en su red.</translation>
    </message>
    <message>
        <source>It finds the VEXA units on this computer&apos;s local network and sets up one unit at a time: its IP address and netmask, the TCP port and the attached equipment of each serial port, and its wireless settings.</source>
        <translation>Busca las unidades VEXA de la red local de este ordenador y configura una unidad cada vez: su dirección IP y máscara de red, el puerto TCP y el equipo conectado a cada puerto serie, y sus ajustes inalámbricos.</translation>
    </message>
    <message>
        <source>Have the unit, its network cable and its power adapter at hand, then press NEXT to begin.</source>
        <translation>Tenga a mano la unidad, su cable de red y su adaptador de corriente, y pulse SIGUIENTE para empezar.</translation>
    </message>
    <message>
        <source>Connect the unit to your network</source>
        <translation>Conecte la unidad a su red</translation>
    </message>
    <message>
        <source>A switch or router on the same LAN as this computer</source>
        <translation>Un switch o router en la misma LAN que este ordenador</translation>
    </message>
    <message>
        <source>This wizard configures VEXA units that are on the same local network (LAN) as this computer.</source>
        <translation>Este asistente configura unidades VEXA que están en la misma red local (LAN) que este ordenador.</translation>
    </message>
    <message>
        <source>Plug the unit&apos;s network cable into a 10/100 Ethernet switch or home router on that network.</source>
        <translation>Conecte el cable de red de la unidad a un switch Ethernet 10/100 o a un router doméstico de esa red.</translation>
    </message>
    <message>
        <source>VEXA unit</source>
        <translation>unidad VEXA</translation>
    </message>
    <message>
        <source>switch or router</source>
        <translation>switch o router</translation>
    </message>
    <message>
        <source>this computer</source>
        <translation>este ordenador</translation>
    </message>
    <message>
        <source>uplink</source>
        <translation>enlace ascendente</translation>
    </message>
    <message>
        <source>Power up the unit</source>
        <translation>Encienda la unidad</translation>
    </message>
    <message>
        <source>Power adapter into the wall outlet, then watch the LEDs</source>
        <translation>El adaptador en la toma de pared y, después, observe los LED</translation>
    </message>
    <message>
        <source>Plug the power adapter into a wall outlet, then plug its cable into the power socket of the unit.</source>
        <translation>Enchufe el adaptador de corriente a una toma de pared y después su cable a la toma de alimentación de la unidad.</translation>
    </message>
    <message>
        <source>The LEDs of the unit should light up. If the yellow LED stays dark, the network connection is at fault: check the network cable.</source>
        <translation>Los LED de la unidad deberían encenderse. Si el LED amarillo sigue apagado, falla la conexión de red: revise el cable de red.</translation>
    </message>
    <message>
        <source>wall outlet</source>
        <translation>toma de pared</translation>
    </message>
    <message>
        <source>VEXA unit: all LEDs lit</source>
        <translation>unidad VEXA: todos los LED encendidos</translation>
    </message>
    <message>
        <source>to the switch</source>
        <translation>al switch</translation>
    </message>
    <message>
        <source>One or more units have been found</source>
        <translation>Se han encontrado unidades</translation>
    </message>
    <message>
        <source>Each row is a unit that answered the search</source>
        <translation>Cada fila es una unidad que respondió a la búsqueda</translation>
    </message>
    <message>
        <source>Select the unit you want to configure, then press NEXT.</source>
        <translation>Seleccione la unidad que desea configurar y pulse SIGUIENTE.</translation>
    </message>
    <message>
        <source>Configuration completed</source>
        <translation>Configuración completada</translation>
    </message>
    <message>
        <source>The unit acknowledged its new settings</source>
        <translation>La unidad ha confirmado sus nuevos ajustes</translation>
    </message>
    <message>
        <source>The unit has received its settings and acknowledged them: its configuration is completed.</source>
        <translation>La unidad ha recibido sus ajustes y los ha confirmado: su configuración está completada.</translation>
    </message>
    <message>
        <source>To configure further units, run this wizard again, once for each unit.</source>
        <translation>Para configurar más unidades, vuelva a ejecutar este asistente, una vez por cada unidad.</translation>
    </message>
    <message>
        <source>For cabling and first use of the unit, see the printed Quick Connect Guide that came with it.</source>
        <translation>Para el cableado y la puesta en marcha de la unidad, consulte la Quick Connect Guide impresa que la acompaña.</translation>
    </message>
    <message>
        <source>Support line</source>
        <translation>Línea de asistencia</translation>
    </message>
    <message>
        <source>Searching for units</source>
        <translation>Buscando unidades</translation>
    </message>
    <message>
        <source>Searching this computer&apos;s subnet for VEXA units.</source>
        <translation>Buscando unidades VEXA en la subred de este ordenador.</translation>
    </message>
    <message>
        <source>This takes a few seconds. Please wait.</source>
        <translation>Tarda unos segundos. Espere, por favor.</translation>
    </message>
    <message>
        <source>No unit found</source>
        <translation>Unidad no encontrada</translation>
    </message>
    <message>
        <source>No VEXA unit could be located on the network.</source>
        <translation>No se pudo localizar ninguna unidad VEXA en la red.</translation>
    </message>
    <message>
        <source>Check that the unit is powered and that its cables are connected, then press Try again.</source>
        <translation>Compruebe que la unidad esté encendida y conectada, y pulse Reintentar.</translation>
    </message>
    <message>
        <source>Step %1</source>
        <extracomment>What a screen reader says for the numeral of a step picture; %1 is the number.</extracomment>
        <translation>Paso %1</translation>
    </message>
    <message>
        <source>STEP</source>
        <translation>PASO</translation>
    </message>
</context>
</TS>
