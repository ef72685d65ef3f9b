#pragma once

// What an archive of an earlier build held, for the tests of the updates that mend it.

// The invoices' tax per rate as the sum of the lines' rounded taxes.
inline constexpr const char* IvaSommaDelleRighe =
    "ALTER PROCEDURE FATTURE_IVA_CALCOLA (ANNO_A INTEGER, NUMERO_A INTEGER, ANNO_B INTEGER, NUMERO_B INTEGER, "
    "ALTRO D_IMPORTO, ALIQUOTA_TESTATA D_PERCENTUALE) "
    "RETURNS (ALIQUOTA D_PERCENTUALE, IMPONIBILE D_IMPORTO, IMPOSTA D_IMPORTO) AS "
    "BEGIN "
    "  FOR SELECT COALESCE(ALIQUOTAIVA, 0), SUM(IMPONIBILE), SUM(IMPOSTA) FROM FATTURE_DETT "
    "      WHERE (ANNO = :ANNO_A AND NUMERO = :NUMERO_A) OR (ANNO = :ANNO_B AND NUMERO = :NUMERO_B) GROUP BY 1 "
    "      INTO :ALIQUOTA, :IMPONIBILE, :IMPOSTA DO SUSPEND; "
    "END";
