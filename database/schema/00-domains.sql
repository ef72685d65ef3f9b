/* Domains shared by every area of the archive. */
CREATE DOMAIN D_FLAG_SN AS CHAR(1) DEFAULT 'N' CHECK (VALUE IN ('S', 'N'));
COMMIT;
