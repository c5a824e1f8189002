#!/usr/bin/env python3
"""Writes the seed corpora of the viewer's fuzz targets from the test fixtures' packages and
the sample workspace's office files (small inputs; run again after changing either)."""
import io
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
FIXTURES = os.path.join(ROOT, 'tests', 'fixtures', 'viewer')
SAMPLES = os.path.join(ROOT, 'tools', 'sample_server', 'data', 'project_library')


def package(folder, replace=None):
    out = io.BytesIO()
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
        for base, _, files in sorted(os.walk(folder)):
            for name in sorted(files):
                path = os.path.join(base, name)
                arc = os.path.relpath(path, folder).replace(os.sep, '/')
                data = (replace or {}).get(arc)
                if data is None:
                    data = open(path, 'rb').read()
                z.writestr(zipfile.ZipInfo(arc, (2026, 12, 17, 0, 0, 0)), data, zipfile.ZIP_DEFLATED)
    return out.getvalue()


def write(target, name, data):
    folder = os.path.join(HERE, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


workbook = package(os.path.join(FIXTURES, 'workbook'))
estimate = package(os.path.join(SAMPLES, 'packages', 'Estimate.xlsx'))
document = package(os.path.join(FIXTURES, 'document'))
slides = package(os.path.join(FIXTURES, 'slides'))
proposal = package(os.path.join(SAMPLES, 'packages', 'Proposal.docx'))
review = package(os.path.join(SAMPLES, 'packages', 'Review.pptx'))

write('viewer_xlsx', 'workbook.xlsx', workbook)
write('viewer_xlsx', 'estimate.xlsx', estimate)
write('viewer_xlsx', 'doctype.xlsx', package(os.path.join(FIXTURES, 'workbook'), {
    'xl/sharedStrings.xml': b'<!DOCTYPE s [<!ENTITY a "aa">]><sst><si><t>&a;</t></si></sst>'}))
write('viewer_xlsx', 'compound.xlsx', bytes.fromhex('D0CF11E0A1B11AE1') + bytes(56))

write('viewer_office', 'document.docx', b'\x00' + document)
write('viewer_office', 'proposal.docx', b'\x00' + proposal)
write('viewer_office', 'slides.pptx', b'\x01' + slides)
write('viewer_office', 'review.pptx', b'\x01' + review)

write('viewer_csv', 'parts.csv', b'\x00' + open(os.path.join(SAMPLES, 'parts.csv'), 'rb').read())
write('viewer_csv', 'quoted.csv', b'\x00' + b'"a ""b""\nc",12;1,234.5|x\r\n\r\n"open')
write('viewer_csv', 'numbers.tsv', b'\x01' + b'12\t-3.5\t1,5\t 7 \t1.234,5\t.5\n')
write('viewer_csv', 'latin1.csv', b'\x00' + 'nome;preço\nportão;10,5\n'.encode('latin-1'))

write('viewer_zip', 'workbook.zip', workbook)
write('viewer_zip', 'slides.zip', slides)
stored = io.BytesIO()
with zipfile.ZipFile(stored, 'w', zipfile.ZIP_STORED) as z:
    z.writestr(zipfile.ZipInfo('a/', (2026, 12, 17, 0, 0, 0)), b'')
    z.writestr(zipfile.ZipInfo('a/b.txt', (2026, 12, 17, 0, 0, 0)), b'hello')
write('viewer_zip', 'stored.zip', stored.getvalue())

png = b'\x89PNG\r\n\x1a\n' + b'x' * 2100 + b'IEND\xaeB`\x82'
write('viewer_text', 'utf16le.txt', b'\xff\xfe' + 'Portão\r\n東京\n'.encode('utf-16-le'))
write('viewer_text', 'utf16be.txt', b'\xfe\xff' + 'line\n'.encode('utf-16-be') + b'\x00')
write('viewer_text', 'bom-utf8.txt', b'\xef\xbb\xbfConferir medidas\n')
write('viewer_text', 'invalid-utf8.txt', b'caf\xe9 \xc3\x28 ok\n')
write('viewer_text', 'part-with-png.sldprt', b'SLDPRT' + bytes(64) + png + b'tail')
