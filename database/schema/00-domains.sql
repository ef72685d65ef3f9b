/* Domains shared by every area of the archive, and the due-date rule of periodicities. */

/* Yes/no flags. Columns whose new rows start as "S" override the default. */
CREATE DOMAIN D_FLAG_SN AS CHAR(1) DEFAULT 'N' CHECK (VALUE IN ('S', 'N'));

/* Periodicity: UT first check and on request, AO when needed, then days, weeks, months, years. */
CREATE DOMAIN D_TIPOPERIODICITA AS CHAR(2) DEFAULT 'AA'
  CHECK (VALUE IN ('UT', 'AO', 'GG', 'SS', 'MM', 'AA'));
/* How many of its periods: never negative, by a CHECK of each column, which names the column. */
CREATE DOMAIN D_FREQPERIODICITA AS INTEGER DEFAULT 1;

/* The company key, also the SIGLAAZIENDA of every company-owned table. */
CREATE DOMAIN D_SIGLA AS VARCHAR(10);

/* Catalogue descriptions and the copies of them kept beside the codes. */
CREATE DOMAIN D_DESCRIZIONE AS VARCHAR(100);
CREATE DOMAIN D_DESCRIZIONE_ESTESA AS BLOB SUB_TYPE TEXT;

CREATE DOMAIN D_NOTEBREVI AS VARCHAR(100);
CREATE DOMAIN D_NOTE AS BLOB SUB_TYPE TEXT;

/* Paths of files and folders as the user picked them. */
CREATE DOMAIN D_PERCORSO AS VARCHAR(500);

CREATE DOMAIN D_IMPORTO AS NUMERIC(15, 2);
CREATE DOMAIN D_PERCENTUALE AS NUMERIC(5, 2);

COMMIT;

SET TERM ^ ;

/* The due date of something done on DATA_IN and repeated by the given periodicity. UT and AO
   have no due date; an unknown code, a count of 0 or less, or any missing input gives none
   either. Months and years that land past the end of a month take its last day (31 January +
   1 month = end of February). */
CREATE FUNCTION DATA_SCADENZA (
  DATA_IN DATE,
  TIPOPERIODICITA CHAR(2),
  FREQUENZAPERIODICITA INTEGER)
RETURNS DATE
AS
BEGIN
  IF (DATA_IN IS NULL OR FREQUENZAPERIODICITA IS NULL OR FREQUENZAPERIODICITA <= 0) THEN
    RETURN NULL;
  RETURN CASE TIPOPERIODICITA
    WHEN 'GG' THEN DATEADD(FREQUENZAPERIODICITA DAY TO DATA_IN)
    WHEN 'SS' THEN DATEADD(FREQUENZAPERIODICITA WEEK TO DATA_IN)
    WHEN 'MM' THEN DATEADD(FREQUENZAPERIODICITA MONTH TO DATA_IN)
    WHEN 'AA' THEN DATEADD(FREQUENZAPERIODICITA YEAR TO DATA_IN)
  END;
END^

SET TERM ; ^

COMMIT;
