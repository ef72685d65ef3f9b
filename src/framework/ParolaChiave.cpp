/*
 * Stores and checks operators' passwords as salted PBKDF2-SHA256 digests and binds the masked
 * field that writes them. Digest draws a new random salt on each call, so the same password gives
 * a different text each time. Verifica therefore derives the digest again from the salt and count
 * parsed out of the stored text. The binder keeps the typed text apart from the field and turns it
 * into a digest only in the dataset's beforePost.
 */
#include "ParolaChiave.h"

#include "db/AbstractDataset.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QStringList>

#include <array>

namespace {

const QString Prefisso = QStringLiteral("pbkdf2-sha256");
constexpr int Iterazioni = 100000;
constexpr int LunghezzaSale = 16;
constexpr int LunghezzaBlocco = 64; // of SHA-256

// PBKDF2 with HMAC-SHA256 and one output block (32 bytes): the inner and outer keys are hashed once
// and every iteration reuses them.
QByteArray Pbkdf2(const QByteArray& chiave, const QByteArray& sale, int iterazioni)
{
    // As HMAC requires, a key longer than the 64-byte block is hashed first; either way it is
    // zero-padded to 64 bytes and XORed with the standard inner and outer pads.
    QByteArray k = chiave.size() > LunghezzaBlocco ? QCryptographicHash::hash(chiave, QCryptographicHash::Sha256) : chiave;
    k.resize(LunghezzaBlocco, '\0');
    QByteArray ipad(LunghezzaBlocco, '\0');
    QByteArray opad(LunghezzaBlocco, '\0');
    for (int i = 0; i < LunghezzaBlocco; ++i) {
        ipad[i] = char(k[i] ^ 0x36);
        opad[i] = char(k[i] ^ 0x5c);
    }
    QCryptographicHash interno(QCryptographicHash::Sha256);
    QCryptographicHash esterno(QCryptographicHash::Sha256);
    auto hmac = [&](const QByteArray& messaggio) {
        interno.reset();
        interno.addData(ipad);
        interno.addData(messaggio);
        esterno.reset();
        esterno.addData(opad);
        esterno.addData(interno.result());
        return esterno.result();
    };
    // The salt followed by the big-endian block number 1 gives the first value; with iterazioni 1
    // the loop is skipped and this is the result.
    QByteArray u = hmac(sale + QByteArray("\x00\x00\x00\x01", 4));
    QByteArray risultato = u;
    // Each round hashes the previous value and XORs it into the result, so iterazioni values are
    // combined in all.
    for (int n = 1; n < iterazioni; ++n) {
        u = hmac(u);
        for (int i = 0; i < risultato.size(); ++i)
            risultato[i] = char(risultato[i] ^ u[i]);
    }
    return risultato;
}

// Compares every byte, so the time taken does not tell how much matched.
bool Uguali(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diverso = 0;
    for (int i = 0; i < a.size(); ++i)
        diverso |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diverso == 0;
}

} // namespace

namespace ParolaChiave {

QString Digest(const QString& Chiara)
{
    QByteArray sale(LunghezzaSale, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(sale.data()), LunghezzaSale / 4);
    // Base64 never uses '$', so splitting on it later gives exactly the four parts.
    return QStringList{Prefisso, QString::number(Iterazioni), QString::fromLatin1(sale.toBase64()),
                       QString::fromLatin1(Pbkdf2(Chiara.toUtf8(), sale, Iterazioni).toBase64())}
        .join(QLatin1Char('$'));
}

bool IsDigest(const QString& Memorizzata)
{
    const QStringList parti = Memorizzata.split(QLatin1Char('$'));
    bool numero = false;
    return parti.size() == 4 && parti[0] == Prefisso && parti[1].toInt(&numero) > 0 && numero;
}

bool Verifica(const QString& Chiara, const QString& Memorizzata)
{
    if (!IsDigest(Memorizzata))
        return Uguali(Chiara.toUtf8(), Memorizzata.toUtf8());
    const QStringList parti = Memorizzata.split(QLatin1Char('$'));
    const QByteArray sale = QByteArray::fromBase64(parti[2].toLatin1());
    const QByteArray atteso = QByteArray::fromBase64(parti[3].toLatin1());
    // The count comes from the stored text, so digests made with another count still verify.
    return Uguali(Pbkdf2(Chiara.toUtf8(), sale, parti[1].toInt()), atteso);
}

} // namespace ParolaChiave

ParolaChiaveBinder::ParolaChiaveBinder(QLineEdit* edit, DataSource* source, const QString& fieldName)
    : FieldBinder(edit, source, fieldName), m_edit(edit)
{
    m_edit->setEchoMode(QLineEdit::Password);
    // textEdited fires only on user edits, so the setText below does not trigger it again; the
    // cursor is restored because setText moves it to the end.
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& testo) {
        const int cursore = m_edit->cursorPosition();
        m_digitata = testo.toUpper();
        m_edit->setText(m_digitata);
        m_edit->setCursorPosition(cursore);
    });
    // UniqueConnection stops a repeated call on the same dataset from adding a second hook; the
    // datasetChanged connection repeats it for a new dataset.
    auto collega = [this] {
        if (AbstractDataset* dati = dataSource() ? dataSource()->dataset() : nullptr)
            connect(dati, &AbstractDataset::beforePost, this, &ParolaChiaveBinder::PrimaDelSalvataggio, Qt::UniqueConnection);
    };
    collega();
    connect(source, &DataSource::datasetChanged, this, collega);
    refresh();
}

void ParolaChiaveBinder::showValue(const Field* field)
{
    Q_UNUSED(field);
    // Every refresh, such as moving to another row, discards what was typed and shows an empty
    // field.
    m_digitata.clear();
    m_edit->clear();
}

void ParolaChiaveBinder::setEditable(bool editable)
{
    const AbstractDataset* dati = dataSource() ? dataSource()->dataset() : nullptr;
    // Never a search criterion: the column is not searched.
    m_edit->setReadOnly(!editable || !dati || dati->state() == DatasetState::Search);
}

void ParolaChiaveBinder::PrimaDelSalvataggio()
{
    Field* campo = field();
    const AbstractDataset* dati = dataSource()->dataset();
    if (!campo || (dati->state() != DatasetState::Edit && dati->state() != DatasetState::Insert))
        return;
    const QString memorizzata = campo->asString();
    // With nothing typed and an empty stored value, the field stays empty.
    if (!m_digitata.isEmpty())
        campo->setValue(ParolaChiave::Digest(m_digitata));
    else if (!memorizzata.isEmpty() && !ParolaChiave::IsDigest(memorizzata))
        campo->setValue(ParolaChiave::Digest(memorizzata));
}
