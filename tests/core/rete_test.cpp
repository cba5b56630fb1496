// The computer's name and addresses, and the network resource classes over a fake network.

#include "shared/FileIni.h"
#include "shared/Globali.h"
#include "shared/ModuleIP.h"
#include "shared/NetResource.h"
#include "shared/db/ErroreDb.h"
#include "support/ApplicazioneDiProva.h"
#include "support/ArchivioTemporaneo.h"
#include "support/MessaggiScriptati.h"

#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// One page case: the test name, the downloaded text and what EstraiIp should return.
struct CasoPagina {
    const char *nome;
    const char *pagina;
    const char *atteso;
};

class EstrazioneIp : public testing::TestWithParam<CasoPagina> {};

TEST_P(EstrazioneIp, TrovaIlValoreTraApici)
{
    EXPECT_EQ(ModuleIP::EstraiIp(QString::fromUtf8(GetParam().pagina)),
              QString::fromUtf8(GetParam().atteso));
}

// The cases show the rule. The marker "var ip = " matches only in that exact case. The value must
// sit between closed single quotes, and the first match wins. Empty quotes give an empty string
// rather than the failure text.
INSTANTIATE_TEST_SUITE_P(
    Pagine, EstrazioneIp,
    testing::Values(
        CasoPagina{"Indirizzo", "<script>var ip = '203.0.113.7';</script>", "203.0.113.7"},
        CasoPagina{"MarcatoreInAltreMaiuscole", "VAR IP = '203.0.113.7'",
                   "(impossibile trovare IP)"},
        CasoPagina{"SenzaMarcatore", "<html>nothing here</html>", "(impossibile trovare IP)"},
        CasoPagina{"SenzaApici", "var ip = 203.0.113.7;", "(impossibile trovare IP)"},
        CasoPagina{"ApiceNonChiuso", "var ip = '203.0.113.7", "(impossibile trovare IP)"},
        CasoPagina{"PrimoDiDue", "var ip = '1.2.3.4' var ip = '5.6.7.8'", "1.2.3.4"},
        CasoPagina{"ValoreVuoto", "var ip = ''", ""}),
    [](const testing::TestParamInfo<CasoPagina> &caso) { return std::string(caso.param.nome); });

// A requested version word, the reported socket count and the expected message, which is empty
// when the version is accepted.
struct CasoVersione {
    const char *nome;
    std::uint16_t versione;
    int socket;
    const char *messaggio;
};

class VersioneSocket : public testing::TestWithParam<CasoVersione> {};

TEST_P(VersioneSocket, AccettaDaUnoPuntoUno)
{
    EXPECT_EQ(ModuleIP::ControllaVersioneSocket(GetParam().versione, GetParam().socket),
              QString::fromUtf8(GetParam().messaggio));
}

// The low byte is the major version and the high byte the minor: 0x0101 is 1.1, 0x0002 is 2.0,
// 0x0001 is 1.0 and 0x0900 is 0.9. Versions from 1.1 up pass, while lower ones are named in the
// message. A count of 0 sockets is refused even at 1.1.
INSTANTIATE_TEST_SUITE_P(
    Versioni, VersioneSocket,
    testing::Values(CasoVersione{"UnoPuntoUno", 0x0101, 1, ""},
                    CasoVersione{"DuePuntoZero", 0x0002, 32, ""},
                    CasoVersione{"UnoPuntoZero", 0x0001, 1,
                                 "Sockets version 1.0 is not supported by 32-bit Windows Sockets."},
                    CasoVersione{"ZeroPuntoNove", 0x0900, 1,
                                 "Sockets version 0.9 is not supported by 32-bit Windows Sockets."},
                    CasoVersione{"NessunSocket", 0x0101, 0,
                                 "This application requires a minimum of 1 supported sockets."}),
    [](const testing::TestParamInfo<CasoVersione> &caso) { return std::string(caso.param.nome); });

TEST(ByteDellaParola, AltoEBasso)
{
    // 0x0102 splits into high byte 1 and low byte 2; 0xFFFF checks that the high byte comes back
    // as 255, not as a negative value.
    EXPECT_EQ(EstraiByteAlto(0x0102), 1);
    EXPECT_EQ(EstraiByteBasso(0x0102), 2);
    EXPECT_EQ(EstraiByteAlto(0xFFFF), 255);
}

TEST(NomeComputer, ELoStessoDelSistema)
{
    MessaggiScriptati messaggi;
    // Zero-filled and passed one byte short, so the name stays terminated even if gethostname
    // truncates it.
    char nome[256] = {};
    ASSERT_EQ(gethostname(nome, sizeof nome - 1), 0);
    EXPECT_EQ(LeggiNomeComputer(), QString::fromLocal8Bit(nome));
    // Reading the name must not show any message.
    EXPECT_TRUE(messaggi.mostrati.isEmpty());
}

TEST(IpPrivato, EIlPrimoNonDiLoopback)
{
    MessaggiScriptati messaggi;
    QString atteso;
    // The expected address is the first non-loopback IPv4 address in Qt's interface order, or
    // empty when the machine has none.
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
            atteso = a.toString();
            break;
        }
    }
    const QString ip = LeggiIpPrivato();
    EXPECT_EQ(ip, atteso);
    // With no such address the function returns empty and shows exactly one message; otherwise the
    // result must not be a 127.x loopback address.
    if (atteso.isEmpty())
        EXPECT_EQ(messaggi.mostrati,
                  QStringList{QStringLiteral("Windows Sockets are not responding. Unable to "
                                             "successfully get Host Name.")});
    else
        EXPECT_FALSE(ip.startsWith(QStringLiteral("127.")));
}

// A web server on 127.0.0.1 that answers every request with one page.
class ServerPagina {
public:
    // Listens on a port the system picks; the status argument lets a test serve an error page that
    // still has a body.
    explicit ServerPagina(QByteArray pagina, int stato = 200)
        : m_pagina(std::move(pagina))
        , m_stato(stato)
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        // Connections are answered from the event loop, so they are served only while the code
        // under test runs it.
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { rispondi(); });
    }
    quint16 porta() const { return m_server.serverPort(); }
    // Counts complete requests so a test can check the page was fetched exactly once.
    int richieste = 0;

private:
    void rispondi()
    {
        // Drains every pending connection, since one newConnection signal can stand for several.
        while (QTcpSocket *s = m_server.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                // Answers only once the blank line ending the request headers has arrived.
                if (!s->readAll().contains("\r\n\r\n"))
                    return;
                ++richieste;
                // Sends a status line, an explicit Content-Length and Connection: close, then
                // closes, so the client gets the whole body and a clear end of reply.
                s->write("HTTP/1.1 " + QByteArray::number(m_stato) +
                         " X\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                         QByteArray::number(m_pagina.size()) + "\r\n\r\n" + m_pagina);
                s->disconnectFromHost();
            });
            // Each socket deletes itself once the client side has closed.
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    }

    QTcpServer m_server;
    QByteArray m_pagina;
    int m_stato;
};

class IpPubblico : public testing::Test {
protected:
    void SetUp() override
    {
        assicuraApplicazione(); // the download runs the network's own events
        // Points the settings folder at the temporary one so Contabrio.inf is read there, and
        // keeps the old value for TearDown to restore.
        m_impostazioniPrima = CartellaImpostazioni;
        CartellaImpostazioni = m_cartella.cartella();
    }
    void TearDown() override { CartellaImpostazioni = m_impostazioniPrima; }

    void sito(const QString &indirizzo)
    {
        // Stores the site under the SitoIpPubblico key of the Rete section in that folder's
        // Contabrio.inf.
        ScriviValoreIni(m_cartella.percorso(QStringLiteral("Contabrio.inf")),
                        QStringLiteral("Rete"), QStringLiteral("SitoIpPubblico"), indirizzo);
    }
    void sitoLocale(quint16 porta) { sito(QStringLiteral("http://127.0.0.1:%1").arg(porta)); }

    CartellaTemporanea m_cartella;
    QString m_impostazioniPrima;
};

TEST_F(IpPubblico, IlSitoPredefinitoEInHttps)
{
    EXPECT_EQ(ModuleIP::IndirizzoPagina(),
              QStringLiteral("https://www.contabrio.it/resources/tools/getpublicip.shtml"));
    sito(QStringLiteral("ip.example.org/"));
    EXPECT_EQ(ModuleIP::IndirizzoPagina(),
              QStringLiteral("https://ip.example.org/resources/tools/getpublicip.shtml"));
}

TEST_F(IpPubblico, LeggeLIndirizzoDallaPagina)
{
    ServerPagina server("<html><script>var ip = '203.0.113.7';</script></html>");
    sitoLocale(server.porta());
    EXPECT_EQ(LeggiIpPubblico(), QStringLiteral("203.0.113.7"));
    // Exactly one request: the page is fetched once and not retried.
    EXPECT_EQ(server.richieste, 1);
}

TEST_F(IpPubblico, UnaPaginaSenzaIndirizzo)
{
    ServerPagina server("<html>Servizio sospeso</html>");
    sitoLocale(server.porta());
    EXPECT_EQ(LeggiIpPubblico(), QStringLiteral("(impossibile trovare IP)"));
}

TEST_F(IpPubblico, UnaPaginaInErrore)
{
    // A 404 that carries a valid marker still fails, so the status is checked before the body is
    // searched.
    ServerPagina server("var ip = '203.0.113.7'", 404);
    sitoLocale(server.porta());
    EXPECT_EQ(LeggiIpPubblico(), QStringLiteral("(impossibile accedere alla pagina)"));
}

TEST_F(IpPubblico, UnSitoIrraggiungibile)
{
    // The port comes from a server closed at the end of this block, so nothing listens on it when
    // the download runs.
    quint16 porta = 0;
    {
        QTcpServer chiuso;
        ASSERT_TRUE(chiuso.listen(QHostAddress::LocalHost));
        porta = chiuso.serverPort();
    }
    sitoLocale(porta);
    const QStringList prima = QDir(m_cartella.cartella()).entryList(QDir::Files);
    EXPECT_EQ(LeggiIpPubblico(), QStringLiteral("(impossibile accedere alla pagina)"));
    // A failed download must leave no new file in the settings folder.
    EXPECT_EQ(QDir(m_cartella.cartella()).entryList(QDir::Files), prima);
}

TEST_F(IpPubblico, IlMarkupNelValoreRestaTesto)
{
    ServerPagina server("var ip = '<b>1.2.3.4</b><img src=x>'");
    sitoLocale(server.porta());
    // The value is returned as raw text, with its markup neither removed nor escaped.
    EXPECT_EQ(LeggiIpPubblico(), QStringLiteral("<b>1.2.3.4</b><img src=x>"));
}

// A network of one domain with two servers, one of which shares a folder and two printers.
class ReteFinta final : public EnumeratoreRete {
public:
    // A null parent or an empty name means the root, which gives one domain. The domain gives two
    // servers whose names differ in case. SERVER1 gives one share, and server2 gives nullopt.
    std::optional<std::vector<DatiRisorsa>> risorseDisco(const DatiRisorsa *sotto) const override
    {
        // Lets a test tell whether construction already enumerated anything; mutable because the
        // override is const.
        ++chiamate;
        const QString nome = sotto ? sotto->remoteName : QString();
        if (nome.isEmpty())
            return std::vector{voce(1, "UFFICIO")};
        if (nome == QLatin1String("UFFICIO"))
            return std::vector{voce(2, "\\\\SERVER1"), voce(2, "\\\\server2")};
        if (nome == QLatin1String("\\\\SERVER1"))
            return std::vector{voce(3, "\\\\SERVER1\\Documenti")};
        if (nome == QLatin1String("\\\\server2"))
            return std::nullopt; // cannot be opened
        return std::vector<DatiRisorsa>{};
    }
    std::optional<std::vector<DatiRisorsa>> stampanti(const DatiRisorsa *sotto) const override
    {
        // Printers exist only under SERVER1, and the type-1 entry among them is the one the class
        // must leave out.
        if (!sotto || sotto->remoteName != QLatin1String("\\\\SERVER1"))
            return std::vector<DatiRisorsa>{};
        return std::vector{voce(3, "\\\\SERVER1\\Laser"),
                           voce(1, "\\\\SERVER1\\NonUnaCondivisione"),
                           voce(3, "\\\\SERVER1\\Etichette")};
    }
    mutable int chiamate = 0;

private:
    // Builds an entry whose comment is derived from its name, so a test can check that the comment
    // travels with the right resource.
    static DatiRisorsa voce(int tipo, const char *nome)
    {
        DatiRisorsa d;
        d.displayType = tipo;
        d.remoteName = QString::fromLatin1(nome);
        d.comment = QStringLiteral("commento di ") + d.remoteName;
        return d;
    }
};

TEST(RisorseDiRete, UnAlberoEnumeratoAlPrimoUso)
{
    auto rete = std::make_shared<ReteFinta>();
    NetResource radice(rete);
    EXPECT_TRUE(radice.Radice());
    // Constructing the root enumerates nothing; the first Children call does.
    EXPECT_EQ(rete->chiamate, 0);

    // Item counts from 1.
    NetResource *dominio = radice.Children().Item(1);
    ASSERT_NE(dominio, nullptr);
    EXPECT_EQ(dominio->ResourceTypeName(), QStringLiteral("Domain"));
    EXPECT_FALSE(dominio->Radice());
    EXPECT_TRUE(radice.FigliEnumerati());

    NetResources &server = dominio->Children();
    ASSERT_EQ(server.Count(), 2);
    // Lookup by name ignores case: the lowercase server1 name finds the entry stored as SERVER1.
    EXPECT_EQ(server.Item(QStringLiteral("\\\\server1")), server.Item(1));
    // ShortName drops the leading backslashes and, for a share, the server part too, as
    // "Documenti" below shows.
    EXPECT_EQ(server.Item(2)->ShortName(), QStringLiteral("server2"));
    EXPECT_EQ(server.Item(1)->ResourceType(), 2);
    EXPECT_EQ(server.Item(1)->Children().Item(1)->ShortName(), QStringLiteral("Documenti"));
    EXPECT_EQ(server.Item(1)->Children().Item(1)->Comment(),
              QStringLiteral("commento di \\\\SERVER1\\Documenti"));

    // An enumeration that cannot be opened leaves an empty collection, not marked as walked.
    EXPECT_EQ(server.Item(2)->Children().Count(), 0);
    EXPECT_FALSE(server.Item(2)->FigliEnumerati());
    // An index past the end and an unknown name both give nullptr rather than throwing.
    EXPECT_EQ(server.Item(9), nullptr);
    EXPECT_EQ(server.Item(QStringLiteral("\\\\nessuno")), nullptr);

    int visti = 0;
    // The collection supports range-for, yielding both servers.
    for (const auto &s : server)
        visti += s->RemoteName().startsWith(QStringLiteral("\\\\")) ? 1 : 0;
    EXPECT_EQ(visti, 2);
}

TEST(RisorseDiRete, LeStampantiSonoLeSoleCondivisioni)
{
    auto rete = std::make_shared<ReteFinta>();
    NetResource server(rete);
    DatiRisorsa dati;
    dati.displayType = 2;
    dati.remoteName = QStringLiteral("\\\\SERVER1");
    server.ImpostaDatiRisorsa(dati);

    // Asking for printers before the children have been enumerated throws; calling Children first
    // makes the call allowed.
    EXPECT_THROW(server.EnumeraStampantiDiRete(), ErroreDb);
    server.Children();
    server.EnumeraStampantiDiRete();
    NetResources &figli = server.Children();
    // Three children: the share Documenti first, then Laser and Etichette, with the type-1 printer
    // entry dropped.
    ASSERT_EQ(figli.Count(), 3);
    EXPECT_EQ(figli.Item(1)->ResourceTypeName(), QStringLiteral("Share"));
    EXPECT_EQ(figli.Item(2)->ShortName(), QStringLiteral("Laser"));
    // A printer reports type 255 and the name Printer2, whatever type the enumerator gave it.
    EXPECT_EQ(figli.Item(2)->ResourceType(), 255);
    EXPECT_EQ(figli.Item(2)->ResourceTypeName(), QStringLiteral("Printer2"));
    EXPECT_EQ(figli.Item(3)->ShortName(), QStringLiteral("Etichette"));
}

TEST(RisorseDiRete, NomiDeiTipi)
{
    const char *nomi[] = {"Generic", "Domain", "Server",     "Share",     "File", "Group",
                          "Network", "Root",   "AdminShare", "Directory", "Tree", "NDSContainer"};
    // Runs one past each end of the twelve names: -1 and 12 must give an empty name, while
    // ResourceType still returns the raw number.
    for (int tipo = -1; tipo <= 12; ++tipo) {
        NetResource r;
        DatiRisorsa d;
        d.displayType = tipo;
        r.ImpostaDatiRisorsa(d);
        const QString atteso = tipo >= 0 && tipo < 12 ? QString::fromLatin1(nomi[tipo]) : QString();
        EXPECT_EQ(r.ResourceTypeName(), atteso) << tipo;
        EXPECT_EQ(r.ResourceType(), tipo);
    }
}

TEST(RisorseDiRete, LaReteDelSistemaNonHaRisorse)
{
    // Built without an enumerator, a resource has no children.
    NetResource radice;
    EXPECT_EQ(radice.Children().Count(), 0);
}

TEST(RisorseDiRete, ChiaviDoppieERimozioni)
{
    NetResources insieme;
    const auto risorsa = [](const char *nome) {
        auto r = std::make_unique<NetResource>();
        DatiRisorsa d;
        d.remoteName = QString::fromLatin1(nome);
        r->ImpostaDatiRisorsa(d);
        return r;
    };
    insieme.AggiungiRisorsa(risorsa("\\\\A"));
    insieme.AggiungiRisorsa(risorsa("\\\\B"));
    insieme.AggiungiRisorsa(risorsa("\\\\C"));
    try {
        // Keys ignore case, so the lowercase b collides with B and is refused with error 457.
        insieme.AggiungiRisorsa(risorsa("\\\\b"));
        ADD_FAILURE() << "a key already there was taken";
    } catch (const ErroreDb &e) {
        EXPECT_EQ(e.numero(), 457);
    }
    // Removal by name also ignores case. Afterwards the set is B, C, so Remove(2) takes C and
    // leaves B alone.
    insieme.Remove(QStringLiteral("\\\\a"));
    insieme.Remove(2);
    ASSERT_EQ(insieme.Count(), 1);
    EXPECT_EQ(insieme.Item(1)->RemoteName(), QStringLiteral("\\\\B"));
    // Removing an index past the end or an unknown name throws.
    EXPECT_THROW(insieme.Remove(5), ErroreDb);
    EXPECT_THROW(insieme.Remove(QStringLiteral("\\\\Z")), ErroreDb);
}

TEST(RisorseDiRete, TestoDaPuntatore)
{
    EXPECT_EQ(NetResource::CopiaStringaDaPuntatore(nullptr), QString());
    EXPECT_EQ(NetResource::CopiaStringaDaPuntatore("\\\\SERVER"), QStringLiteral("\\\\SERVER"));
    const std::string lungo(400, 'x');
    // Copies at most 255 characters: a 400-character input comes back 255 long, while a null
    // pointer gives an empty string.
    EXPECT_EQ(NetResource::CopiaStringaDaPuntatore(lungo.c_str()).size(), 255);
}

} // namespace
